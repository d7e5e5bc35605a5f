// Forms and menus built from a designer library: layout checks at load time,
// binding by exact name, and running what was loaded.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "tests/kit/dlb_fixture.h"
#include "tests/kit/forms_fixture.h"
#include "kit/dlb.h"
#include "kit/form_load.h"
#include "kit/layout.h"
#include "kit/memfile.h"
#include "kit/menu.h"

#pragma pack(push, 2)
// Builds forms and menus from a small library text, then runs them against a packed C++ buffer.
// The layout tables name the buffer's members, buf= in the library picks one of them, and names[]
// turns val=, ef= and action= into functions. Keys are queued before form_run or menu_run, which
// then consumes them, and the tests compare the handler trace and the buffer afterwards. The
// expected error texts carry line numbers of k_lib, so the structs, the library text and those
// messages have to change together.
struct payment_row {
    char method[6];
    int32_t amount;
};
// With packing at 2, amount lies at offset 68, voucher at 84 and rows at 88. Each row takes 6 + 4
// = 10 bytes, so tag starts at 118 and the block ends at 122.
struct cash_form_data {
    char seller_code[2];
    char seller_name[31];
    char cashier_code[2];
    char cashier_name[31];
    int16_t direction;
    int32_t amount;
    char day_date[12];
    int32_t voucher;
    payment_row rows[3];
    char tag[4];  // carried, no item names it
};
#pragma pack(pop)
static_assert(sizeof(cash_form_data) == 88 + 30 + 4);

TQ_LAYOUT(payment_row, TQ_TEXT(method), TQ_LONG(amount));
// A member left out here cannot be named by buf=. tag is left out, and the first test checks that
// a run does not disturb it.
TQ_LAYOUT(cash_form_data, TQ_TEXT(seller_code), TQ_TEXT(seller_name), TQ_TEXT(cashier_code),
          TQ_TEXT(cashier_name), TQ_SHORT(direction), TQ_LONG(amount), TQ_TEXT(day_date),
          TQ_LONG(voucher), TQ_ROWS(rows, payment_row));

namespace {

using kf::FormTest;
using kf::trace;

KF_HOOK(EF_myyja_koodi)
KF_VAL(VAL_tq12_fm)
int VAL_clist(char*, kit::Field*, kit::Form*)
{
    trace.push_back("VAL_clist");
    return -1;  // the list is missing: still accepted
}
// Must be zeroed before a run that relies on the first call being refused.
int ottopano_calls = 0;
// Refuses the first call and accepts later ones. It reads otto_pano through the form, so the trace
// also shows that the field left before it already has its new value.
int VAL_ottopano_mk(char*, kit::Field*, kit::Form* f)
{
    trace.push_back("VAL_ottopano_mk:" + std::to_string(kit::form_long(f, "otto_pano")));
    return ++ottopano_calls > 1;
}
int myyjat_act(kit::Menu*)
{
    return 0;
}
// A negative result that closes the whole chain of menus; menu_run hands the same -2 back to its
// caller.
int exitmenu_act(kit::Menu*)
{
    return -2;
}

// Kept in strcmp order, capitals before small letters, and closed by the null name. The wrapper
// around each function records its kind, which lets the loader reject a hook used where a
// validator is expected.
const kit::NameEntry names[] = {
    {"EF_myyja_koodi", kit::hook(EF_myyja_koodi)},
    {"VAL_clist", kit::validator(VAL_clist)},
    {"VAL_ottopano_mk", kit::validator(VAL_ottopano_mk)},
    {"VAL_tq12_fm", kit::validator(VAL_tq12_fm)},
    {"exitmenu_act", kit::action(exitmenu_act)},
    {"myyjat_act", kit::action(myyjat_act)},
    {nullptr, {}},
};

const char* k_lib = R"(library tq1
form tq12_fm at=5,10 size=12,60 border=double attr=1 title=" Kassasta otto / kassaan pano " help="*OTTO" val=VAL_tq12_fm
  text    1 2 "Myyjä"
  field   myyja_koodi 1 16 buf=seller_code width=1 pic="X" clist="*MYYJAT" val=VAL_clist ef=EF_myyja_koodi
  display myyja_nimi  1 19 buf=seller_name width=30
  field   otto_pano   4 16 buf=direction type=short pic="9"
  field   yhteensa_mk 5 16 buf=amount type=long pic="######@##" val=VAL_ottopano_mk
  display paiva       7 16 buf=day_date width=10
  display tosite      8 16 buf=voucher type=long pic="######"
  region  maksutavat_sr 2 30 rows=rows shown=3
    column mtapa 0 buf=method width=4 clist="*MAKSUTAVAT"
    column mtapamk 6 buf=amount type=long pic="####@##"
  end
end
menu mn70 popup at=2,2 title="Päävalikko"
  item "Myyjät" desc="Myyjien ylläpito" action=myyjat_act
  item "Muut" submenu=mn71
end
menu mn71 popup at=4,4
  item "Lopetus" action=exitmenu_act
end
)";

kf::LibPtr lib_of(const std::string& text)
{
    return kf::library_of(text, "tq1.dlb");
}

TEST_F(FormTest, LoadedFormRunsOnItsBuffer)
{
    auto lib = lib_of(k_lib);
    cash_form_data d{};
    std::strcpy(d.day_date, "05.03.1996");
    d.voucher = 61;
    std::strcpy(d.tag, "tag");
    kit::Form* f = kit::load_form(lib.get(), "tq12_fm", &d, &cash_form_data_layout, names, nullptr);
    ASSERT_TRUE(f) << kit::library_error();
    kit::Field* sr = kit::form_item(f, "maksutavat_sr");
    ASSERT_TRUE(sr);
    EXPECT_EQ(kit::region_capacity(sr), 3);
    EXPECT_EQ(kit::region_column_count(sr), 2);
    ottopano_calls = 0;
    kit::test::type("3");
    kit::test::key(kit::K_TAB);  // seller -> direction
    kit::test::type("1");
    kit::test::key(kit::K_TAB);
    kit::test::type("250,5");
    kit::test::key(kit::K_TAB);  // refused once by the validator
    kit::test::key(kit::K_TAB);
    // The second Tab was accepted, so the cursor now stands in the mtapa cell of the first row.
    kit::test::type("KÄTE");
    kit::test::key(kit::K_F10);
    EXPECT_EQ(kit::form_run(f), kit::AC_EXIT);
    // VAL_ottopano_mk appears twice because its first refusal kept the cursor on the amount. The
    // form validator comes last, on F10.
    EXPECT_EQ(kf::joined(trace),
              "VAL_clist EF_myyja_koodi VAL_ottopano_mk:1 VAL_ottopano_mk:1 VAL_tq12_fm");
    EXPECT_STREQ(d.seller_code, "3");
    EXPECT_EQ(d.direction, 1);
    // The picture has two decimals, so "250,5" is stored as 25050 hundredths. The braces make a
    // copy, because the macro binds a reference and the member belongs to a struct packed to 2
    // bytes.
    EXPECT_EQ(int32_t{d.amount}, 25050);
    EXPECT_STREQ(d.rows[0].method, "KÄTE");
    EXPECT_STREQ(d.tag, "tag");
    // The window shows the title and the display fields from the buffer.
    kit::form_show(f);
    EXPECT_TRUE(kit::test::find(" Kassasta otto / kassaan pano "));
    EXPECT_TRUE(kit::test::find("05.03.1996"));
    // The picture is six places wide, so 61 is shown with four blanks in front.
    EXPECT_TRUE(kit::test::find("    61"));
    kit::form_free(f);
}

TEST_F(FormTest, LayoutMismatchFailsAtLoad)
{
    // One faulty item line and the message it must give. A char[2] member holds one character
    // besides its terminator, hence "holds 1" for seller_code.
    struct Case {
        const char* item;  // replaces the yhteensa_mk line
        const char* want;
    } cases[] = {
        {"  field x 5 16 buf=amout type=long", "tq1.dlb:7: member amout not in cash_form_data"},
        {"  field x 5 16 buf=amount type=short",
         "tq1.dlb:7: item x is short, member amount is long"},
        {"  field x 5 16 buf=seller_code width=2",
         "tq1.dlb:7: item x shows 2 characters, member seller_code holds 1"},
        {"  field x 5 16 buf=rows", "tq1.dlb:7: member rows is a row array"},
        {"  field x 5 16 buf=amount type=long val=EF_myyja_koodi",
         "tq1.dlb:7: EF_myyja_koodi is bound to a handler of another kind"},
    };
    for (const Case& c : cases) {
        std::string text = k_lib;
        size_t at = text.find("  field   yhteensa_mk");
        text.replace(at, text.find('\n', at) - at, c.item);
        auto lib = lib_of(text);
        cash_form_data d{};
        // Clears the code left by the previous case, so that KE_BINDING below can only come from
        // this load.
        kit::reset_error();
        kit::Form* f =
            kit::load_form(lib.get(), "tq12_fm", &d, &cash_form_data_layout, names, nullptr);
        EXPECT_EQ(f, nullptr) << c.item;
        EXPECT_EQ(kit::error(), kit::KE_BINDING) << c.item;
        EXPECT_EQ(kit::library_error(), c.want);
        kit::form_free(f);
    }
    // A long on an odd offset breaks the configured alignment.
    kit::set_type_alignment(kit::Type::Long, 4);
    auto lib = lib_of(k_lib);
    cash_form_data d{};
    EXPECT_EQ(kit::load_form(lib.get(), "tq12_fm", &d, &cash_form_data_layout, names, nullptr),
              nullptr);
    EXPECT_EQ(kit::library_error(), "tq1.dlb:12: member amount is not aligned for long");
    kit::reset_error();
    EXPECT_EQ(kit::load_form(lib.get(), "nope", &d, &cash_form_data_layout, names, nullptr),
              nullptr);
    EXPECT_EQ(kit::error(), kit::KE_NOT_FOUND);
}

TEST_F(FormTest, EveryLibraryHandlerNameIsBound)
{
    auto lib = lib_of(k_lib);
    EXPECT_TRUE(kit::names_sorted(names));
    std::vector<std::string> missing = kit::unbound_handlers(lib.get(), names);
    // The streamed part is evaluated only when the check fails, and then missing has a first
    // element.
    EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST_F(FormTest, LoadedMenuHasItsSubmenus)
{
    auto lib = lib_of(k_lib);
    kit::Menu* m = kit::load_menu(lib.get(), "mn70", names);
    ASSERT_TRUE(m) << kit::library_error();
    EXPECT_STREQ(kit::menu_name(m), "mn70");
    ASSERT_EQ(kit::menu_item_count(m), 2);
    EXPECT_STREQ(kit::menu_item_label(m, 0), "Myyjät");
    EXPECT_EQ(kit::menu_item_action(m, 0), myyjat_act);
    kit::Menu* sub = kit::menu_item_submenu(m, 1);
    ASSERT_TRUE(sub);
    EXPECT_EQ(kit::menu_item_action(sub, 0), exitmenu_act);
    // Into the submenu and its exit action: every menu closes.
    kit::test::keys({kit::K_DOWN, kit::K_ENTER, kit::K_ENTER});
    // Down goes to "Muut", Enter opens mn71 and the second Enter runs exitmenu_act on its first
    // item.
    EXPECT_EQ(kit::menu_run(m), -2);
    kit::menu_free(m);
    EXPECT_EQ(kit::load_menu(lib.get(), "mn99", names), nullptr);
}

TEST_F(FormTest, OpenLibraryFromFileReportsErrors)
{
    const char* path = "kit_forms_test.dlb";
    {
        // The inner block closes the stream, and so flushes the file, before the library is
        // opened.
        std::ofstream o(path);
        o << "form f at=0,0 size=3,10\n  text 0 0 \"Hyvä\"\n  widget\nend\n";
    }
    EXPECT_EQ(kit::open_library(path), nullptr);
    EXPECT_EQ(kit::error(), kit::KE_DEFINITION);
    EXPECT_EQ(kit::library_error(), "kit_forms_test.dlb:3: unknown item 'widget'");
    EXPECT_NE(kit::test::console().find("kit_forms_test.dlb:3:"), std::string::npos);
    {
        std::ofstream o(path);
        o << "form f at=0,0 size=3,10\n  text 0 0 \"Hyvä\"\nend\n";  // UTF-8 on disk
    }
    kit::Library* l = kit::open_library(path);
    ASSERT_TRUE(l) << kit::library_error();
    // The two UTF-8 bytes of the last letter become the single byte 0x84, its place in the DOS
    // code page.
    EXPECT_EQ(l->forms[0].items[0].text, "Hyv\x84");
    kit::close_library(l);
    std::remove(path);
    EXPECT_EQ(kit::open_library("no_such_library.dlb"), nullptr);
    EXPECT_EQ(kit::error(), kit::KE_NOT_FOUND);
}

}  // namespace
