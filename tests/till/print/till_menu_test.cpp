// "TIEDOITUS" in the running till: the notices and their absence.
#include "tests/till/till_fixture.h"

#include <fstream>

namespace tilltest {
namespace {

// An empty subclass gives these tests a suite name of their own while they share the Shop fixture.
class Notices : public Shop {};

TEST_F(Notices, MenuBarShowsTheShopsNotices)
{
    basic_shop();
    day(TODAY, true, 1, 0);
    std::ofstream("tiedoitu.txt") << "Inventaario perjantaina klo 18.\n";
    start_kit();
    answer('T');         // at the menu bar
    answer(kit::K_ESC);  // in the viewer
    answer('Q');
    answer('e');
    EXPECT_EQ(run_till(), 0);
    // Four answered waits: the menu bar, the viewer, the menu bar again and the question after Q.
    // The viewer is therefore index 1, and index 2 shows what it left behind.
    ASSERT_EQ(shown().size(), 4u);
    // The notice is 31 characters without its line end, the same number the viewer reports as col.
    EXPECT_EQ(shown()[1].screen.substr(0, 31), "Inventaario perjantaina klo 18.");
    EXPECT_EQ(shown()[1].message,
              "Nuolilla voit siirtyä, F10=Seur.sivu          (size: row=1 / col=31)");
    EXPECT_EQ(shown()[2].screen.find("Inventaario"), std::string::npos) << "the viewer is gone";
}

TEST_F(Notices, WithoutTheFileANoteAndBackToTheMenu)
{
    basic_shop();
    day(TODAY, true, 1, 0);
    start_kit();
    answer('T');
    answer(kit::K_ENTER);  // the note
    answer('Q');
    answer('e');
    EXPECT_EQ(run_till(), 0);
    ASSERT_EQ(shown().size(), 4u);
    EXPECT_EQ(shown()[1].error,
              "TQ014: nayta_tdsto Virhe: naytettava tdsto='tiedoitu.txt' rowq=0 colq=0");
}

}  // namespace
}  // namespace tilltest
