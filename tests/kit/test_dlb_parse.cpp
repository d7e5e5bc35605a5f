/*
 * Feeds library text to the parser and checks the result from three sides: a well-formed sample
 * member by member, a table of broken texts by the start of their error, and generated junk by the
 * form of the error alone. The well-formed sample also serves the handler test, which compares the
 * handler names it mentions with a table of functions. Parsed libraries are owned by LibPtr,
 * except in the random test, which closes them by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "tests/kit/dlb_fixture.h"
#include "kit/dlb.h"

namespace {

using kf::LibPtr;

// The fixed name "test.dlb" is what the expected errors start with. Callers that do not look at
// the error leave err null.
LibPtr parse(const std::string& text, std::string* err = nullptr)
{
    return kf::parse_library(text, "test.dlb", err);
}

const char* k_cash_form = R"(library tq1
# the cash form
form tq12_fm at=5,10 size=12,60 border=double attr=1 title=" Kassasta otto / kassaan pano " help="*OTTO" val=VAL_tq12_fm
  text    1 2 "Myyjä"
  field   myyja_koodi 1 16 buf=seller_code width=1 pic="X" clist="*MYYJAT" val=VAL_clist ef=EF_myyja_koodi
  display myyja_nimi  1 19 buf=seller_name width=30
  field   otto_pano   4 16 buf=direction type=short pic="9"
  field   yhteensa_mk 5 16 buf=amount type=long pic="######@##" val=VAL_ottopano_mk   # money
  button  ok 9 2 " OK " action=ok_act
  region  rows_sr 6 2 rows=rows shown=2 data_rows=2 bs=BS_x er=ER_x
    column  method 0 buf=method width=4 clist="*MAKSUTAVAT" opt=skip
    column  sum    6 buf=amount type=long pic="#####@##" val=VAL_sum
  end
end

menu mn70 popup at=2,2 title="Päävalikko"
  item "Myyjät" desc="Myyjien ylläpito" action=myyjat_act mark=0
  item "Lisää"  submenu=mn71
end
menu mn71 popup at=4,4
  item "Lopetus \"heti\"" action=exitmenu_act
end
)";

TEST(DlbParse, ReadsFormsItemsAndMenus)
{
    std::string err;
    LibPtr lib = parse(k_cash_form, &err);
    ASSERT_TRUE(lib) << err;
    EXPECT_EQ(lib->name, "tq1");
    const kit::DlbForm* f = kit::library_form(lib.get(), "tq12_fm");
    ASSERT_TRUE(f);
    EXPECT_EQ(*f->get("title"), " Kassasta otto / kassaan pano ");
    // One text, one display, three fields, one button and one region. The columns belong to the
    // region and are not counted here.
    ASSERT_EQ(f->items.size(), 7u);
    EXPECT_EQ(f->items[0].kind, kit::DlbKind::Text);
    EXPECT_EQ(f->items[0].text, "Myyj\x84");  // CP437 literal
    EXPECT_EQ(f->items[1].name, "myyja_koodi");
    EXPECT_EQ(f->items[1].row, 1);
    EXPECT_EQ(f->items[1].col, 16);
    EXPECT_EQ(*f->items[1].get("clist"), "*MYYJAT");
    EXPECT_EQ(f->items[4].line, 8);
    EXPECT_EQ(*f->items[4].get("pic"), "######@##");
    EXPECT_EQ(f->items[5].kind, kit::DlbKind::Button);
    EXPECT_EQ(f->items[5].text, " OK ");
    const kit::DlbItem& reg = f->items[6];
    ASSERT_EQ(reg.columns.size(), 2u);
    EXPECT_EQ(reg.columns[1].name, "sum");
    EXPECT_EQ(*reg.columns[0].get("opt"), "skip");
    const kit::DlbMenu* m = kit::library_menu(lib.get(), "mn71");
    ASSERT_TRUE(m);
    // The \" inside the quoted label arrives as a plain quote and does not end the string.
    EXPECT_EQ(m->items[0].label, "Lopetus \"heti\"");
    EXPECT_FALSE(m->bar);
    EXPECT_EQ(kit::library_form(lib.get(), "nope"), nullptr);
}

TEST(DlbParse, MalformedInputNamesFileAndLine)
{
    struct Case {
        const char* text;
        const char* want;  // expected start of the error
    } cases[] = {
        {"form f at=1,1\nend\n", "test.dlb:1: attribute size missing"},
        {"form f at=1,1 size=2,2\n  text 1 1 \"x\nend\n", "test.dlb:2: unterminated string"},
        {"form f at=1,1 size=2,2\n  field a 1 1\nend\n", "test.dlb:2: attribute buf missing"},
        {"form f at=1,1 size=2,2\n  field a 1 1 buf=x\n", "test.dlb:2: form f has no end"},
        {"form f at=1,1 size=2,2\n  field a x 1 buf=x\nend\n", "test.dlb:2: row must be a number"},
        {"form f at=1,1 size=2,2\n  field a 1 1 buf=x colour=3\nend\n",
         "test.dlb:2: unknown attribute colour"},
        {"form f at=1,1 size=2,2\n  field a 1 1 buf=x type=money\nend\n",
         "test.dlb:2: unknown value 'money' in type"},
        {"form f at=1,1 size=2,2\n  field a 1 1 buf=x\n  field a 2 1 buf=y\nend\n",
         "test.dlb:3: item a defined twice"},
        {"form f at=1,1 size=2,2\nend\nform f at=1,1 size=2,2\nend\n",
         "test.dlb:3: object f defined twice"},
        {"\n\nwidget x\n", "test.dlb:3: unknown statement 'widget'"},
        {"form f at=1 size=2,2\nend\n", "test.dlb:1: at must be ROW,COL"},
        {"form f at=1,1 size=2,2\n  region r 1 1 rows=rows shown=2\n  end\nend\n",
         "test.dlb:2: region r has no columns"},
        {"form f at=1,1 size=2,2\n  region r 1 1 rows=rows shown=2\n  text 1 1 \"a\"\n",
         "test.dlb:3: only columns"},
        {"menu m popup at=1,1\n  item \"A\"\nend\n",
         "test.dlb:2: item needs either action or submenu"},
        {"menu m popup at=1,1\n  item \"A\" submenu=zz\nend\n",
         "test.dlb:2: submenu zz not in the library"},
        {"menu m sideways at=1,1\nend\n", "test.dlb:1: menu kind must be bar or popup"},
        {"form f at=1,1 size=2,2\n  text 1 1 \"a\\q\"\nend\n", "test.dlb:2: unknown escape"},
        {"form f at=1,1 size=2,2\n  field a 1 1 buf=x pic=##\nend\n",
         "test.dlb:2: value missing for pic"},
        {"form f at=1,1 size=2,2 at=2,2\nend\n", "test.dlb:1: attribute at given twice"},
        {"form f at=1,1 size=2,2\nend\nlibrary late\n", "test.dlb:3: library must come first"},
        {"end\n", "test.dlb:1: unknown statement 'end'"},
        {"form f at=1,1 size=2,2\n  button b 1 1 \"\" action=x\nend\n",
         "test.dlb:2: empty button label"},
    };
    for (const Case& c : cases) {
        std::string err;
        LibPtr lib = parse(c.text, &err);
        EXPECT_FALSE(lib) << c.text;
        // rfind with position 0 can match only at the very start, so a result of 0 means that err
        // begins with the wanted text. The rest of the message is left free.
        EXPECT_EQ(err.rfind(c.want, 0), 0u) << "got: " << err << "\nfor: " << c.text;
    }
}

TEST(DlbParse, CrLfAndCommentsAndEmptyLibrary)
{
    // Covers carriage returns, blank lines, a comment after a statement and shadow, an attribute
    // that takes no value.
    LibPtr lib = parse("# nothing\r\n\r\nform f at=0,0 size=3,3 shadow # x\r\nend\r\n");
    ASSERT_TRUE(lib);
    ASSERT_EQ(lib->forms.size(), 1u);
    EXPECT_TRUE(lib->forms[0].shadow);
    // Empty text is a valid library with nothing in it, not an error.
    LibPtr empty = parse("");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->forms.empty());
}

// This function and the two below stand in the tables only for their signatures, from which hook,
// validator and action make handlers of different kinds.
int hook_fn(kit::Form*)
{
    return 1;
}
int val_fn(char*, kit::Field*, kit::Form*)
{
    return 1;
}
int act_fn(kit::Menu*)
{
    return 0;
}

TEST(DlbParse, UnboundHandlersAreListed)
{
    LibPtr lib = parse(k_cash_form);
    ASSERT_TRUE(lib);
    // The order is by byte value, so capitals come before small letters and "VAL_tq12_fm" precedes
    // "exitmenu_act". The entry with a null name ends the table.
    const kit::NameEntry table[] = {
        {"BS_x", kit::hook(hook_fn)},
        {"EF_myyja_koodi", kit::hook(hook_fn)},
        {"ER_x", kit::hook(hook_fn)},
        {"VAL_clist", kit::validator(val_fn)},
        {"VAL_ottopano_mk", kit::hook(hook_fn)},  // wrong kind
        {"VAL_sum", kit::validator(val_fn)},
        {"VAL_tq12_fm", kit::validator(val_fn)},
        {"exitmenu_act", kit::action(act_fn)},
        {"myyjat_act", kit::action(act_fn)},
        {nullptr, {}},
    };
    EXPECT_TRUE(kit::names_sorted(table));
    std::vector<std::string> bad = kit::unbound_handlers(lib.get(), table);
    // One name is bound with the wrong kind and ok_act is not in the table at all. They are listed
    // in the order of their lines, 8 and then 9.
    ASSERT_EQ(bad.size(), 2u);
    EXPECT_EQ(bad[0],
              "test.dlb:8: VAL_ottopano_mk (validator of field tq12_fm.yhteensa_mk, bound with "
              "another kind)");
    EXPECT_EQ(bad[1], "test.dlb:9: ok_act (hook of button tq12_fm.ok)");
    const kit::NameEntry unsorted[] = {
        {"b", kit::hook(hook_fn)}, {"a", kit::hook(hook_fn)}, {nullptr, {}}};
    const char* first_bad = nullptr;
    // The name given back is the first one smaller than its predecessor, here "a" after "b".
    EXPECT_FALSE(kit::names_sorted(unsorted, &first_bad));
    EXPECT_STREQ(first_bad, "a");
    EXPECT_EQ(kit::names_find(table, "VAL_sum")->h.kind, kit::Handler::ValidK);
    EXPECT_EQ(kit::names_find(table, "VAL_su"), nullptr);  // exact names only
}

// Random input never crashes the parser and every refusal names the file and
// a line within the text.
TEST(DlbParse, BoundedRandomInput)
{
    // The standard fixes the sequence of mt19937 for a given seed, so a failing round comes back
    // the same on each run.
    std::mt19937 rng(12345);
    const std::string pieces[] = {"form ",      "f ",        "at=1,2 ", "size=3,4 ", "end\n",
                                  "\n",         "\"",        "\\",      "=",         "field ",
                                  "x ",         "1 ",        "buf=a ",  "region ",   "column ",
                                  "menu ",      "item ",     "popup ",  "bar ",      "# c\n",
                                  "text ",      "\"t\" ",    "rows=r ", "shown=2 ",  "action=a ",
                                  "submenu=f ", "opt=skip ", "\t",      "\r\n",      "button "};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        int n = static_cast<int>(rng() % 40);
        for (int i = 0; i < n; ++i) {
            // About one piece in eight is a raw byte, which may be 0. The text is therefore passed
            // with its length and not as a C string.
            if (rng() % 8 == 0)
                text += static_cast<char>(rng() % 256);
            else
                text += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
        }
        std::string err;
        kit::Library* lib = kit::library_parse(text.data(), text.size(), "r.dlb", &err);
        // The pieces can happen to form a valid library, or the text can be empty, so acceptance
        // is no failure. The library only has to be closed.
        if (lib) {
            kit::close_library(lib);
            continue;
        }
        // Must be an ASSERT: the next line skips the six characters of "r.dlb:" and relies on
        // their being there. atoi then stops at the colon after the number.
        ASSERT_EQ(err.rfind("r.dlb:", 0), 0u) << err;
        int line = std::atoi(err.c_str() + 6);
        int lines = 1;
        for (char c : text)
            if (c == '\n')
                ++lines;
        EXPECT_GE(line, 1) << err;
        EXPECT_LE(line, lines) << err;
    }
}

}  // namespace
