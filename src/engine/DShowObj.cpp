/*
 * Wraps a media player built on the shared audio mixer and cache. It remembers which file is open,
 * so that asking for the same file again is skipped. Most calls pass straight to the player, while
 * volume and balance read 0 when nothing is open.
 */
#include "engine/DShowObj.h"

#include "core/Globals.h"
#include "platform/AudioServices.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "util/TextCompare.h"

DShowObj::DShowObj() : m_player(kiv::Audio().Mixer(), kiv::Audio().Cache()) {}

void DShowObj::Remove() {
    m_player.Close();
    m_strFile.clear();
}

void DShowObj::Initialize(const std::string& file) {
    // The comparison ignores case, so asking for "Song.WAV" after "song.wav" keeps the open file,
    // its position and its rate.
    if (!m_strFile.empty() && kiv::EqualsNoCase(file, m_strFile)) return;
    Remove();
    std::string error = "The file was not found.";
    std::optional<std::filesystem::path> real = kiv::Folder().Locate(file);
    // The preset message is shown when the file cannot be located; otherwise Open receives the
    // message to report its own failure.
    if (!real || !m_player.Open(real->string(), error)) {
        kiv::ShowMessage(error + " (" + file + ")", kProgramTitle);
    }
    // The name is stored even when opening failed, so a later call with the same name returns
    // early without retrying.
    m_strFile = file;
    m_player.SetRate(1.0);
}

void DShowObj::Play() { m_player.Play(); }

void DShowObj::Pause() { m_player.Pause(); }

void DShowObj::StopSound() { m_player.Stop(); }

void DShowObj::SeekSound(double seconds) {
    // This is a relative seek: for example, at 12.0 s, SeekSound(-5) moves to 7.0 s.
    m_player.SetPosition(m_player.CurrentPosition() + seconds);
}

// The timeout is ignored and the answer comes at once.
bool DShowObj::StillPlaying(int /*timeoutMs*/) {
    return m_player.IsOpen() && !m_player.IsComplete();
}

double DShowObj::GetRate() { return m_player.Rate(); }

void DShowObj::SetRate(double rate) { m_player.SetRate(rate); }

double DShowObj::GetDuration() { return m_player.Duration(); }

double DShowObj::GetPosition() { return m_player.CurrentPosition(); }

void DShowObj::SetPosition(double seconds) { m_player.SetPosition(seconds); }

int DShowObj::GetVolume() { return m_player.IsOpen() ? m_player.Volume() : 0; }

void DShowObj::SetVolume(int volume) { m_player.SetVolume(volume); }

int DShowObj::GetBalance() { return m_player.IsOpen() ? m_player.Balance() : 0; }

void DShowObj::SetBalance(int balance) { m_player.SetBalance(balance); }
