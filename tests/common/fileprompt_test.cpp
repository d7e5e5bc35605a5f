// The output prompt's modes on the headless screen.
#include "common/fileprompt.h"
#include "common/printer.h"
#include "common/views.h"

#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/window.h"
#include "tests/common/common_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using kit::test::key;

// Device names handed to the fake status call, in call order. The tests read it both for which
// name was asked and for whether the printer was asked at all, so SetUp and the loops empty it
// first.
std::vector<std::string> asked;
// Answer of the next fake status call. With 0 the prompt goes on without a question;
// PrinterTroubleQuestion sets other values to bring the question up.
int fake_result = 0;

// Stands in for the real printer query, so no device is touched and the result depends on
// fake_result alone.
int fake_status(const char* device)
{
    asked.push_back(device);
    return fake_result;
}

// Queues keys and screen hooks first and then calls run(), which returns when the prompt has
// ended. A script therefore has to hold the keys for the whole dialogue, the closing Esc included.
class Prompt : public ::testing::Test {
 protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper returns from that helper alone. The wrapper makes
        // SetUp stop too, before a test could create its files outside the scratch directory.
        ASSERT_NO_FATAL_FAILURE(dir_.make("tq_prompt"));
        ASSERT_NO_FATAL_FAILURE(dir_.enter());
        kit::test::start_headless(25, 80, set_type_alignment);
        views_init();
        asked.clear();
        fake_result = 0;
        set_printer_status_provider(fake_status);
    }
    void TearDown() override
    {
        // The provider outlives the test object, so it is taken out here; otherwise later tests in
        // the same program would still reach fake_status.
        set_printer_status_provider(nullptr);
        kit::test::stop();
    }
    // Runs the prompt with a proposal; name and mode as they come back.
    int run(const char* proposal)
    {
        // The prompt edits the name in place, so the proposal is copied into the member buffer. It
        // must fit in 24 characters and a terminator, as strcpy checks nothing.
        std::strcpy(name_, proposal);
        // "?" is neither "w" nor "a", the modes the prompt gives. A test that still finds it knows
        // that the prompt left the mode untouched.
        std::strcpy(mode_, "?");
        return kysy_nimi_tdsto(name_, mode_);
    }
    // The note shown when the proposal is refused; Esc then gives up.
    std::string refused_note(const char* proposal)
    {
        std::string note;
        // The order of the queue is the dialogue: Enter accepts the proposal, the hook reads the
        // note at the wait that follows, Enter dismisses the note and Esc leaves the prompt.
        kit::test::key(kit::K_ENTER);
        kit::test::at_wait([&] { note = kit::error_text(); });
        kit::test::key(kit::K_ENTER);
        kit::test::key(kit::K_ESC);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(run(proposal), kit::AC_QUIT) << proposal;
        return note;
    }
    ScratchDir dir_;
    char name_[25];
    char mode_[2];
};

// The whole name must match: PRN, or LPT or COM with one digit, and at most one colon after it.
// "LPT1:" style names pass, while "LPT12", "LPT1::" and "PRNLISTA" are files.
TEST(PrinterName, WholeDeviceName)
{
    struct Case {
        const char* name;
        int printer;
    };
    // Case counts too. All upper or all lower is a device, but "Lpt1" and "Prn" are not. LPT3 and
    // COM9 are printers by name, whatever a later status test says of them.
    const Case cases[] = {
        {"PRN", 1},   {"prn", 1},      {"LPT1", 1},         {"lpt2", 1},         {"COM1", 1},
        {"com2", 1},  {"LPT3", 1},     {"COM9", 1},         {"lpt1:", 1},        {"PRN:", 1},
        {"COM1:", 1}, {"Lpt1", 0},     {"Prn", 0},          {"lista.txt", 0},    {"PR", 0},
        {"", 0},      {"PRNLISTA", 0}, {"PRNLISTA.TXT", 0}, {"COMMENTS.TXT", 0}, {"COMX", 0},
        {"LPT", 0},   {"LPT12", 0},    {"LPT1::", 0},       {"lpt1.txt", 0},     {"PRN1", 0},
        {"COM1X", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_printer_name(c.name), c.printer) << c.name;
}

// Opens the other end of a FIFO when the prompt still waits on it after a
// while, so that a prompt that blocks fails instead of hanging the test.
class FifoWatch {
 public:
    explicit FifoWatch(const char* path) : path_(path), thread_([this] { watch(); }) {}
    // Joins the thread even when a fatal assertion leaves the test early; destroying a std::thread
    // that is still joinable would end the whole program.
    ~FifoWatch() { stop(); }
    // True when the prompt had to be let go.
    bool stop()
    {
        {
            // Set under the mutex, so the change cannot slip in between the watcher's check of
            // done_ and its sleep. The inner block drops the lock before the join, because watch()
            // needs it back to finish.
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        // Makes a second call harmless: after the test's own stop() the destructor finds nothing
        // to join and fd_ at -1, and returns the same answer.
        if (thread_.joinable())
            thread_.join();
        // Read without the lock, which is fine here because the join has already ended the one
        // thread that writes fd_ and blocked_.
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
        return blocked_;
    }

 private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Returns true as soon as stop() sets done_, so a normal case costs no waiting. False
        // means three seconds passed with the prompt still busy.
        if (wake_.wait_for(lock, std::chrono::seconds(3), [this] { return done_; }))
            return;
        blocked_ = true;
        // Opening for both reading and writing gives the FIFO a reader and a writer at once, which
        // releases a prompt stuck opening either end. O_NONBLOCK keeps this open from waiting
        // itself, and without O_CREAT a missing name stays missing.
        fd_ = open(path_.c_str(), O_RDWR | O_NONBLOCK);
    }
    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool blocked_ = false;
    int fd_ = -1;
    // Declared last on purpose: members are built in declaration order, and the thread starts
    // using the path, mutex and flags as soon as it is constructed.
    std::thread thread_;
};

enum Kind { NOTHING, REGULAR, DIRECTORY, FIFO, SOCKET };

// Creates the name in the current directory, which the fixture has made the scratch directory. It
// returns void because the ASSERT macros need that, and the caller checks for fatal failures.
void make_name(const char* name, Kind kind)
{
    switch (kind) {
    case NOTHING: break;
    // Six bytes of content, so that a prompt which truncated the file would show up in the size
    // comparison afterwards.
    case REGULAR: std::ofstream(name) << "vanha\n"; break;
    case DIRECTORY: ASSERT_EQ(mkdir(name, 0755), 0); break;
    case FIFO: ASSERT_EQ(mkfifo(name, 0644), 0); break;
    case SOCKET: {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, name, sizeof addr.sun_path - 1);
        // Binding is what creates the socket's name on disk. The name remains after close(), so
        // the prompt meets a socket that nobody serves.
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        close(fd);
        break;
    }
    }
}

// What a typed name is decides where the prompt goes: a new file is made,
// an existing one asks, a printer is tested, anything else is refused.
TEST_F(Prompt, WhatTheNameIs)
{
    // Separate from Kind because the two do not map one to one: a name with NOTHING on disk can be
    // a new file, a printer or, as with /dev/null, a refusal.
    enum Way { CREATE, ASK_EXISTING, PRINTER, REFUSE };
    struct Case {
        const char* name;
        Kind kind;
        Way way;
        const char* text;    // the note of a refusal, the question of a printer
        const char* device;  // the printer tested ("" none)
    };
    // The device column shows what reaches the status call: "lpt1:" arrives as "LPT1", and LPT3
    // brings the question up without any call. /dev/null is marked NOTHING because the system
    // provides it and make_name must not create it.
    const Case cases[] = {
        {"uusi.txt", NOTHING, CREATE, "", ""},
        {"vanha.txt", REGULAR, ASK_EXISTING, "", ""},
        {"COMMENTS.TXT", REGULAR, ASK_EXISTING, "", ""},
        {"PRNLISTA", REGULAR, ASK_EXISTING, "", ""},
        {"COMX", NOTHING, CREATE, "", ""},
        {"PRN", NOTHING, PRINTER, "", "PRN"},
        {"lpt1:", NOTHING, PRINTER, "", "LPT1"},
        {"LPT3", NOTHING, PRINTER, "Tuntematon kirjoittimen (LPT3) paluukdi", ""},
        {"hak", DIRECTORY, REFUSE, "'hak' on hakemisto, anna tiedoston nimi", ""},
        {"putki", FIFO, REFUSE, "'putki' ei ole tavallinen tiedosto, anna tiedoston nimi", ""},
        {"pistoke", SOCKET, REFUSE, "'pistoke' ei ole tavallinen tiedosto, anna tiedoston nimi",
         ""},
        {"/dev/null", NOTHING, REFUSE,
         "'/dev/null' ei ole tavallinen tiedosto, anna tiedoston nimi", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(make_name(c.name, c.kind));
        // Both stat structures start zeroed, so a name that is missing before and after the prompt
        // compares equal with mode 0 and size 0.
        struct stat before {};
        stat(c.name, &before);
        kit::test::clear_keys();
        asked.clear();
        std::string seen;
        bool menu_seen = false;
        // Started before the prompt runs and for every kind of name, as its three seconds cover
        // the run below.
        FifoWatch watch(c.name);
        switch (c.way) {
        case CREATE:
        case ASK_EXISTING:
            key(kit::K_ENTER);
            if (c.way == ASK_EXISTING) {
                kit::test::at_wait(
                    [&] { menu_seen = kit::test::find("Tiedosto on jo olemassa, tahdotko:"); });
                // The menu opens on its first choice, rename. One step down is append and two
                // steps down is overwrite, hence mode "w".
                kit::test::keys({kit::K_DOWN, kit::K_DOWN, kit::K_ENTER});  // overwrite
            }
            EXPECT_NE(run(c.name), kit::AC_QUIT);
            EXPECT_EQ(menu_seen, c.way == ASK_EXISTING);
            EXPECT_STREQ(mode_, "w");
            break;
        case PRINTER:
            key(kit::K_ENTER);
            // A non-empty text means a question is expected, and 'k' answers yes. A ready printer
            // gets no such key, since it would be left over in the queue.
            if (c.text[0] != '\0') {
                kit::test::at_wait([&] { seen = kit::test::row(10).substr(15, 45); });
                key('k');
            }
            EXPECT_NE(run(c.name), kit::AC_QUIT);
            EXPECT_STREQ(mode_, "w");
            // Compares the expected prefix alone. The text is 39 characters long and what follows
            // it on the row does not matter; an empty text compares nothing.
            EXPECT_EQ(seen.substr(0, std::strlen(c.text)), c.text);
            EXPECT_EQ(asked, c.device[0] != '\0' ? std::vector<std::string>{c.device}
                                                 : std::vector<std::string>{});
            break;
        case REFUSE:
            EXPECT_EQ(refused_note(c.name), c.text);
            EXPECT_STREQ(mode_, "?");  // nothing copied back
            break;
        }
        // stop() also joins the watcher before the next case reuses the queue, and its result
        // tells whether the prompt had to be released.
        EXPECT_FALSE(watch.stop()) << "the prompt waited on the name";
        EXPECT_EQ(kit::test::keys_left(), 0);
        // The choice comes back as a mode and the disk stays as it was. So "uusi.txt" is still
        // missing here, and "vanha.txt" keeps its six bytes although overwrite was chosen.
        struct stat after {};
        stat(c.name, &after);
        EXPECT_EQ(after.st_mode, before.st_mode);  // nothing made or changed
        EXPECT_EQ(after.st_size, before.st_size);
    }
}

TEST_F(Prompt, EmptyNameIsRefusedAndEscGivesUp)
{
    std::string note;
    kit::test::key(kit::K_ENTER);
    kit::test::at_wait([&] { note = kit::error_text(); });
    // A single Esc both leaves the note and ends the prompt, unlike refused_note, which first
    // dismisses the note with Enter.
    key(kit::K_ESC);
    EXPECT_EQ(run(""), kit::AC_QUIT);
    // The screen text is CP437, where \x84 is the letter "ä".
    EXPECT_EQ(note, "Anna tiedoston tai kirjoittimen tunnus.   ESC=Keskeyt\x84");
    EXPECT_GE(kit::test::beeps(), 1);
    EXPECT_STREQ(name_, "");
    EXPECT_STREQ(mode_, "?");  // nothing copied back
}

TEST_F(Prompt, NewFileGivesW)
{
    key(kit::K_ENTER);
    EXPECT_NE(run("uusi_lista.txt"), kit::AC_QUIT);
    EXPECT_STREQ(name_, "uusi_lista.txt");  // case kept
    EXPECT_STREQ(mode_, "w");
}

TEST_F(Prompt, ExistingFileMenu)
{
    std::ofstream("vanha.txt") << "x\n";
    struct Case {
        std::initializer_list<int> choose;
        const char* mode;
    };
    // The same file serves both rounds because the prompt leaves it alone. The choices are counted
    // from the menu's first line, so a reordered menu changes the modes seen here.
    const Case cases[] = {
        {{kit::K_DOWN, kit::K_ENTER}, "a"},               // "Lisää vanhan perään"
        {{kit::K_DOWN, kit::K_DOWN, kit::K_ENTER}, "w"},  // "Kirjoittaa entisen päälle"
    };
    for (const Case& c : cases) {
        kit::test::clear_keys();
        bool menu_seen = false;
        key(kit::K_ENTER);
        kit::test::at_wait(
            [&] { menu_seen = kit::test::find("Tiedosto on jo olemassa, tahdotko:"); });
        kit::test::keys(c.choose);
        EXPECT_NE(run("vanha.txt"), kit::AC_QUIT);
        EXPECT_TRUE(menu_seen);
        EXPECT_STREQ(mode_, c.mode);
        EXPECT_STREQ(name_, "vanha.txt");
    }
}

TEST_F(Prompt, RenameAsksTheNameAgain)
{
    std::ofstream("vanha.txt") << "x\n";
    int panels = 0;
    key(kit::K_ENTER);
    key(kit::K_ENTER);  // "Nimetä tiedoston uudellen"
    // The hook runs at one wait, the one after the menu choice, so a count of 1 means that the
    // name panel was up again at that moment.
    kit::test::at_wait([&] { panels += kit::test::find("Anna tulostiedoston nimi") ? 1 : 0; });
    key(kit::K_ESC);
    EXPECT_EQ(run("vanha.txt"), kit::AC_QUIT);
    EXPECT_EQ(panels, 1);
}

TEST_F(Prompt, EscInTheExistingFileMenuAsksTheNameAgain)
{
    std::ofstream("vanha.txt") << "x\n";
    int panels = 0;
    bool menu_gone = false;
    key(kit::K_ENTER);
    key(kit::K_ESC);  // leaves the menu with nothing chosen
    // Checks both halves at the same wait: the menu has left the screen and the name panel is
    // back, still waiting for the second Esc.
    kit::test::at_wait([&] {
        menu_gone = !kit::test::find("Tiedosto on jo olemassa, tahdotko:");
        panels += kit::test::find("Anna tulostiedoston nimi") ? 1 : 0;
    });
    key(kit::K_ESC);
    EXPECT_EQ(run("vanha.txt"), kit::AC_QUIT);
    EXPECT_TRUE(menu_gone);
    EXPECT_EQ(panels, 1);
    EXPECT_STREQ(mode_, "?");  // nothing copied back
}

TEST_F(Prompt, DirectoryIsRefused)
{
    ASSERT_EQ(mkdir("hak", 0755), 0);
    EXPECT_EQ(refused_note("hak"), "'hak' on hakemisto, anna tiedoston nimi");
}

TEST_F(Prompt, NameWithFinnishLettersIsTheFileOfThatName)
{
    // The typed name is CP437 inside; on disk names are UTF-8 ("Työpöytä").
    ASSERT_EQ(mkdir("Ty\xc3\xb6p\xc3\xb6yt\xc3\xa4", 0755), 0);
    // The escapes pin the bytes on disk to UTF-8, while the plain literals given to run() are in
    // the program's own character set. The menu appears only if the prompt converts the name
    // before looking it up.
    std::ofstream("Ty\xc3\xb6p\xc3\xb6yt\xc3\xa4/m\xc3\xa4\xc3\xa4r\xc3\xa4.txt") << "x\n";
    bool menu_seen = false;
    key(kit::K_ENTER);
    kit::test::at_wait([&] { menu_seen = kit::test::find("Tiedosto on jo olemassa, tahdotko:"); });
    kit::test::keys({kit::K_DOWN, kit::K_ENTER});
    EXPECT_NE(run("Työpöytä/määrä.txt"), kit::AC_QUIT);
    EXPECT_TRUE(menu_seen);
    EXPECT_STREQ(mode_, "a");

    kit::test::clear_keys();
    // The same conversion has to hold for the directory check, and the note must show the name as
    // it was typed.
    EXPECT_EQ(refused_note("Työpöytä"), "'Työpöytä' on hakemisto, anna tiedoston nimi");
}

TEST_F(Prompt, ReadyPrinterIsTestedByItsOwnName)
{
    for (const char* p : {"PRN", "LPT1", "lpt2", "COM1"}) {
        asked.clear();
        key(kit::K_ENTER);
        EXPECT_NE(run(p), kit::AC_QUIT) << p;
        EXPECT_STREQ(mode_, "w");
        // Fatal, because asked[0] below would be out of bounds if no status call had been made.
        ASSERT_EQ(asked.size(), 1u);
        printer_target t;
        ASSERT_TRUE(resolve_printer(p, &t));
        // The expected device comes from resolve_printer, so the prompt and the printing code must
        // agree on the name for the same input.
        EXPECT_EQ(asked[0], t.device);
    }
}

TEST_F(Prompt, PrinterTroubleQuestion)
{
    struct Case {
        int status;
        const char* name;
        const char* line1;
        const char* line2;
    };
    // 0xb8 is the 184 in its text. For LPT3 the fake's 0 plays no part: the name is not passed to
    // the status call, and -99 is the code given instead.
    const Case cases[] = {
        {0x08, "PRN", "Kirjoitin (PRN) on OFFLINE", ""},
        {0x28, "LPT2", "Kirjoitin (LPT2) on vailla paperia", ""},
        {0x30, "LPT1", "Kirjoitin (LPT1) ei ole p\x84\x84ll\x84, asentamatta",
         "tai sen tunnus on kirjoitettu v\x84\x84rin"},
        {0xb8, "COM2", "Tuntematon kirjoittimen (COM2) paluukdi 184", ""},
        {0, "LPT3", "Tuntematon kirjoittimen (LPT3) paluukdi -99", ""},
    };
    for (const Case& c : cases) {
        // Each trouble is met twice: 'e' (no) must quit with the mode untouched, 'k' (yes) must go
        // on with "w" despite the trouble.
        for (char answer : {'e', 'k'}) {
            fake_result = c.status;
            kit::test::clear_keys();
            std::string l1, l2, l3;
            key(kit::K_ENTER);
            kit::test::at_wait([&] {
                l1 = kit::test::row(10).substr(15, 40);
                l2 = kit::test::row(11).substr(15, 40);
                l3 = kit::test::row(12).substr(15, 40);
            });
            key(answer);
            int r = run(c.name);
            // Screen rows come back padded with blanks to the panel's width, so the padding is
            // removed before comparing.
            auto trim = [](std::string s) {
                while (!s.empty() && s.back() == ' ')
                    s.pop_back();
                return s;
            };
            // "Kirjoitin (LPT1) ei ole päällä, asentamatta" has 43 characters and ends at
            // "asentama". For COM2 the cut falls after the blank that precedes 184, and trim then
            // drops that blank.
            EXPECT_EQ(trim(l1), trim(std::string(c.line1).substr(0, 40)));  // the panel cuts at 40
            EXPECT_EQ(trim(l2), c.line2);
            EXPECT_EQ(trim(l3), "Tahdotko jatkaa");
            if (answer == 'e') {
                EXPECT_EQ(r, kit::AC_QUIT) << c.name;
                EXPECT_STREQ(mode_, "?");
            } else {
                EXPECT_NE(r, kit::AC_QUIT) << c.name;
                EXPECT_STREQ(mode_, "w");
                EXPECT_STREQ(name_, c.name);
            }
        }
    }
}

TEST_F(Prompt, MixedCaseDeviceIsAFile)
{
    key(kit::K_ENTER);
    // No question and no menu are scripted: the name counts as a new file, so Enter alone must
    // finish the prompt.
    EXPECT_NE(run("Lpt1"), kit::AC_QUIT);
    EXPECT_STREQ(mode_, "w");
    EXPECT_TRUE(asked.empty());
}

}  // namespace
