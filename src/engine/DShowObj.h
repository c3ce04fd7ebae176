#pragma once
// An object's media player: one file at a time, so a second sound replaces the first.
// Sound states play through their object's player (or their own, for shared sounds and the
// music). Positions are in seconds, volume and balance in hundredths of a decibel.

#include <string>

#include "platform/MediaPlayer.h"

class DShowObj {
public:
    DShowObj();

    // Stops and forgets the open file.
    void Remove();
    // Opens `file` (a program-folder path) unless it is already the open one (ignoring
    // case). A file that cannot be opened shows the decoder's description in a message
    // box; the player then holds no file and the rate is back at 1.
    void Initialize(const std::string& file);
    // Plays from the start.
    void Play();
    void Pause();
    // Stops and rewinds.
    void StopSound();
    // Moves by `seconds` from the current position, within 0 … duration.
    void SeekSound(double seconds);
    // True unless the open file has played to its end; false with no file open. Completion
    // is known at once, so the timeout is not waited for.
    bool StillPlaying(int timeoutMs);
    double GetRate();
    // 0 or less plays at 0.1.
    void SetRate(double rate);
    double GetDuration();
    double GetPosition();
    void SetPosition(double seconds);
    // −10000 … 0.
    int GetVolume();
    void SetVolume(int volume);
    // −10000 … 10000.
    int GetBalance();
    void SetBalance(int balance);

    const std::string& FileName() const { return m_strFile; }

private:
    kiv::MediaPlayer m_player;
    std::string m_strFile;
};
