// The start-up windows' platform side: headless windows, SDL windows on the dummy video
// driver, the addresses handed to xdg-open (never run here) and the single-copy lock.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/InstanceLock.h"
#include "platform/SdlWindows.h"
#include "platform/Windowing.h"

namespace {

using kiv::RgbColor;

// Headless windows open hidden and get distinct non-zero ids. Present keeps what was shown, cut to
// the window: a 50×50 bitmap in a 30×20 window leaves a 30-wide picture whose pixel (29,19) comes
// from the bitmap. Find returns the same object while its owner lives and nullptr after it is
// destroyed.
TEST(HeadlessWindowsTest, WindowsKeepTheirStateAndWhatTheyShowedWhileTheyExist) {
    kiv::HeadlessWindows system;
    auto first = system.Open({"first", 30, 20, std::nullopt});
    auto second = system.Open({"second", 10, 10, RgbColor(200, 200, 200)});
    ASSERT_NE(first->Id(), 0u);
    EXPECT_NE(first->Id(), second->Id());
    EXPECT_FALSE(first->IsShown()) << "windows open hidden";

    first->Move(5, 7);
    first->Show();
    first->Present(kiv::Bitmap(50, 50, RgbColor(1, 2, 3)));
    kiv::HeadlessWindow* found = system.Find(first->Id());
    ASSERT_EQ(found, first.get());
    EXPECT_TRUE(found->IsShown());
    EXPECT_EQ(found->X(), 5);
    EXPECT_EQ(found->Presented().Width(), 30) << "cut to the window";
    EXPECT_EQ(found->Presented().GetPixel(29, 19), RgbColor(1, 2, 3));
    EXPECT_EQ(system.Find(second->Id())->ColorKey(), RgbColor(200, 200, 200));

    const std::uint32_t id = first->Id();
    first.reset();
    EXPECT_EQ(system.Find(id), nullptr);
}

// On the dummy video driver a window can be moved, shown, hidden and resized. A 10×10 bitmap
// presented into the resized 80×60 window must be accepted, and the window keeps its position
// through these calls.
TEST(SdlWindowsTest, WindowsOpenShowAndPresentOnTheDummyDriver) {
    auto system = kiv::SdlWindows::Create();
    ASSERT_NE(system, nullptr);
    EXPECT_GT(system->DesktopWidth(), 0);
    auto window = system->Open({"test", 64, 48, std::nullopt});
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->Id(), 0u);
    window->Move(10, 20);
    window->Show();
    EXPECT_TRUE(window->IsShown());
    window->Present(kiv::Bitmap(64, 48, RgbColor(0, 0, 255)));
    window->Resize(80, 60);
    EXPECT_EQ(window->Width(), 80);
    window->Present(kiv::Bitmap(10, 10, RgbColor(0, 0, 255)));
    window->Hide();
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(window->X(), 10);

    // Without shapes (the dummy driver) a keyed window still opens.
    auto shaped = system->Open({"shaped", 32, 32, RgbColor(200, 200, 200)});
    ASSERT_NE(shaped, nullptr);
    shaped->Present(kiv::Bitmap(32, 32, RgbColor(200, 200, 200)));
    shaped->Show();
    EXPECT_TRUE(shaped->IsShown());
}

// Only http, https and mailto addresses pass. A file address, a bare path, an option-like word, an
// address with an embedded line break and the empty string are all refused.
TEST(OpenUrlTest, OnlyWebAndMailAddressesAreHandedOn) {
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://kivdoctor.example", true},
        {"http://kivdoctor.example/help", true},
        {"mailto:support@kivdoctor.example", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://kivdoctor.example\n--x", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(kiv::IsOpenableUrl(c.url), c.openable) << c.url;
    // LaunchUrl checks the address the same way and returns false before starting any process.
    EXPECT_FALSE(kiv::LaunchUrl("file:///etc/passwd")) << "refused before anything starts";
}

TEST(InstanceLockTest, OnlyOneHolderAtATime) {
    // The process id in the name keeps concurrent test runs from sharing one lock file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kivlock-" + std::to_string(::getpid()));
    {
        kiv::InstanceLock first(file);
        EXPECT_EQ(first.GetState(), kiv::InstanceLock::State::Held);
        // The lock is refused even to a second holder in the same process.
        kiv::InstanceLock second(file);
        EXPECT_EQ(second.GetState(), kiv::InstanceLock::State::HeldByAnother);
    }
    // Leaving the block destroyed first, which released the lock for a new holder.
    kiv::InstanceLock again(file);
    EXPECT_EQ(again.GetState(), kiv::InstanceLock::State::Held) << "the lock goes with its holder";

    // Treating the lock file as a folder gives a path that cannot be created, so the lock reports
    // Unavailable rather than held by another.
    kiv::InstanceLock nowhere(file / "not-a-folder" / "lock");
    EXPECT_EQ(nowhere.GetState(), kiv::InstanceLock::State::Unavailable);
    std::filesystem::remove(file);
}

}  // namespace
