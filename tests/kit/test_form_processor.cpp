// The order of handler calls, moves requested by handlers, options, the
// choice pop-up, nesting and event tables.
#include <cstring>

#include "tests/kit/forms_fixture.h"
#include "kit/form_impl.h"
#include "kit/memfile.h"

namespace {

using kf::FormTest;
using kf::joined;
using kf::trace;

// Drives the form processor with scripted keys and checks which handlers run, in what order and
// where the cursor ends up. Most tests build the same form: field a, region r with columns code
// and amount, and field b. Handlers append their names to the shared trace, and at_wait callbacks
// sample the state at their place in the key script, when the processor next waits for input. Keys
// and callbacks must therefore be queued before form_run. Later tests cover choice lists, nested
// forms, buttons, help and messages.
KF_HOOK(BF_f)
KF_HOOK(EF_f)
KF_VAL(VAL_f)
KF_HOOK(BF_a)
KF_HOOK(EF_a)
KF_VAL(VAL_a)
KF_HOOK(BF_r)
KF_HOOK(EF_r)
KF_HOOK(BS_r)
KF_HOOK(BR_r)
KF_HOOK(ER_r)
KF_HOOK(BF_c0)
KF_HOOK(EF_c0)
KF_VAL(VAL_c0)
KF_HOOK(BF_c1)
KF_HOOK(EF_c1)
KF_VAL(VAL_c1)
KF_HOOK(BF_b)
KF_HOOK(EF_b)

#pragma pack(push, 2)
struct Row {
    // Packed to 2, amount sits at offset 6 and hidden at 10, so a row is 18 bytes. The region
    // steps by this stride and not by the width of its columns.
    char code[6];
    int32_t amount;
    char hidden[8];  // carried, never shown
};
struct Data {
    char a[6];
    Row rows[4];
    char b[6];
};
#pragma pack(pop)

// ES_ of the region: records, and keeps the cursor in the region while
// `es_keep` is set.
bool es_keep = false;
// Adds the key that caused the leave, such as 324 for F10, 27 for Esc or 9 for Tab. es_keep is
// cleared before the cursor is sent back, so only one leave is held and the next one goes through.
int ES_r(kit::Form* f)
{
    trace.push_back(std::string("ES_r:") + std::to_string(kit::form_last_key(f)));
    if (es_keep) {
        es_keep = false;
        kit::form_set_next_action(f, kit::AC_SAMEITEM);
        kit::region_goto(kit::form_item(f, "r"), 0, 0);
    }
    return 1;
}

// Owns the form, while the item pointers are borrowed from it. The items point into d, so a copy
// would leave two owners of one form and pointers into the other object's buffer; copying is
// therefore deleted. The destructor frees the form while d still exists.
struct Built {
    Data d{};
    kit::Form* f = nullptr;
    kit::Field *a = nullptr, *r = nullptr, *c0 = nullptr, *c1 = nullptr, *b = nullptr;
    Built() = default;
    Built(const Built&) = delete;
    Built& operator=(const Built&) = delete;
    ~Built() { kit::form_free(f); }
};

// Row and column of the region's cursor, as "01".
std::string cursor_of(const kit::Field* r)
{
    return std::to_string(kit::region_current_row(r)) + std::to_string(kit::region_current_col(r));
}

// Fills x in place, because the items keep addresses inside x.d. With hooks false no handler is
// attached, and a test can then add just the ones it needs or watch only cursor movement.
void build(Built& x, bool hooks = true)
{
    x.f = kit::form_new({.name = "ord_fm", .row = 1, .col = 1, .height = 12, .width = 50});
    x.a = kit::form_add_field(x.f, kf::field_desc("a", 0, 1, x.d.a, kit::Type::Text, sizeof x.d.a));
    kit::RegionDesc rs;
    rs.name = "r";
    rs.row = 2;
    rs.col = 1;
    rs.data = x.d.rows;
    // Three sizes that differ on purpose: storage for 4 rows, 3 of them in use and 2 visible. Tab
    // thus leaves the region after row 2, and reaching row 2 has to scroll.
    rs.capacity = 4;
    rs.stride = sizeof(Row);
    rs.shown = 2;
    rs.data_rows = 3;
    x.r = kit::form_add_region(x.f, rs);
    kit::FieldDesc c0;
    c0.name = "code";
    c0.col = 0;
    // Columns give an offset within Row instead of an address; the cell of row n lies at rows + n
    // * stride + offset.
    c0.offset = offsetof(Row, code);
    c0.size = sizeof(Row::code);
    x.c0 = kit::region_add_column(x.r, c0);
    kit::FieldDesc c1;
    c1.name = "amount";
    c1.col = 8;
    c1.offset = offsetof(Row, amount);
    c1.type = kit::Type::Long;
    c1.size = 4;
    // Two decimals: typing 5 stores 500, and a stored 1234 reads as "12,34".
    c1.pic = "####@##";
    x.c1 = kit::region_add_column(x.r, c1);
    x.b = kit::form_add_field(x.f, kf::field_desc("b", 6, 1, x.d.b, kit::Type::Text, sizeof x.d.b));
    if (!hooks)
        return;
    kit::form_set_hook(x.f, kit::HookSlot::BF, BF_f);
    kit::form_set_hook(x.f, kit::HookSlot::EF, EF_f);
    kit::form_set_validator(x.f, VAL_f);
    kit::item_set_hook(x.a, kit::HookSlot::BF, BF_a);
    kit::item_set_hook(x.a, kit::HookSlot::EF, EF_a);
    kit::item_set_validator(x.a, VAL_a);
    kit::item_set_hook(x.r, kit::HookSlot::BF, BF_r);
    kit::item_set_hook(x.r, kit::HookSlot::EF, EF_r);
    kit::item_set_hook(x.r, kit::HookSlot::BS, BS_r);
    kit::item_set_hook(x.r, kit::HookSlot::ES, ES_r);
    kit::item_set_hook(x.r, kit::HookSlot::BR, BR_r);
    kit::item_set_hook(x.r, kit::HookSlot::ER, ER_r);
    kit::item_set_hook(x.c0, kit::HookSlot::BF, BF_c0);
    kit::item_set_hook(x.c0, kit::HookSlot::EF, EF_c0);
    kit::item_set_validator(x.c0, VAL_c0);
    kit::item_set_hook(x.c1, kit::HookSlot::BF, BF_c1);
    kit::item_set_hook(x.c1, kit::HookSlot::EF, EF_c1);
    kit::item_set_validator(x.c1, VAL_c1);
    kit::item_set_hook(x.b, kit::HookSlot::BF, BF_b);
    kit::item_set_hook(x.b, kit::HookSlot::EF, EF_b);
}

TEST_F(FormTest, HandlerOrderThroughFieldsRowsAndF10)
{
    Built x;
    build(x);
    kit::test::key(kit::K_TAB);  // a -> region
    kit::test::type("x");
    kit::test::key(kit::K_TAB);   // code -> amount, same row
    kit::test::key(kit::K_DOWN);  // row 0 (changed) -> row 1
    kit::test::key(kit::K_F10);
    EXPECT_EQ(kit::form_run(x.f), kit::AC_EXIT);
    // ER_r appears once, for row 0, where "x" was typed; row 1 is left unchanged and gets none.
    // VAL_a runs although nothing was typed in a. Down keeps the column, so row 1 is entered at
    // amount.
    EXPECT_EQ(
        joined(trace),
        "BF_f BF_a VAL_a EF_a BF_r BS_r BR_r BF_c0 VAL_c0 EF_c0 BF_c1 VAL_c1 EF_c1 ER_r BR_r BF_c1 "
        "VAL_c1 EF_c1 ES_r:324 EF_r VAL_f EF_f");
    EXPECT_STREQ(x.d.rows[0].code, "x");
    EXPECT_EQ(kit::region_current_row(x.r), 1);
}

TEST_F(FormTest, HandlerOrderOnEscSkipsValidators)
{
    Built x;
    build(x);
    kit::test::key(kit::K_TAB);
    kit::test::type("y");
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(kit::form_run(x.f), kit::AC_QUIT);
    // VAL_a is there because Tab left that field. Esc then skips VAL_c0 and VAL_f, but ER_r still
    // runs for the changed row and the EF_ handlers run as usual.
    EXPECT_EQ(joined(trace),
              "BF_f BF_a VAL_a EF_a BF_r BS_r BR_r BF_c0 EF_c0 ER_r ES_r:27 EF_r EF_f");
    // The value typed before Esc passes its check, so it is stored.
    EXPECT_STREQ(x.d.rows[0].code, "y");
}

TEST_F(FormTest, TabWalksCellsThenRowsThenLeavesRegion)
{
    Built x;
    build(x, false);
    std::vector<std::string> seen;
    // Writes row and column, then the cell number, then the first visible row. The cell number
    // counts from the first visible row: at row 2, column 0 with row 1 on top it is (2 - 1) * 2 +
    // 0 = 2.
    auto where = [&] {
        kit::Form* f = kit::form_current();
        kit::Field* it = kit::form_current_item(f);
        std::string s = kit::item_name(it);
        if (kit::item_kind(it) == kit::ItemKind::Region)
            s += std::to_string(kit::region_current_row(it)) +
                 std::to_string(kit::region_current_col(it)) + "/" +
                 std::to_string(kit::region_cell_number(it)) + "/" +
                 std::to_string(kit::region_first_shown(it));
        seen.push_back(s);
    };
    for (int i = 0; i < 7; ++i) {
        kit::test::key(kit::K_TAB);
        kit::test::at_wait(where);
    }
    kit::test::key(kit::K_SHIFT_TAB);
    kit::test::at_wait(where);
    kit::test::key(kit::K_ESC);
    kit::form_run(x.f);
    // Three data rows of two columns; two rows shown, so row 2 scrolls.
    EXPECT_EQ(joined(seen), "r00/0/0 r01/1/0 r10/2/0 r11/3/0 r20/2/1 r21/3/1 b r21/3/1");
}

// A move asked by a leave handler replaces the key's own target.
int EF_a_to_b(kit::Form* f)
{
    trace.push_back("EF_a");
    kit::form_goto(f, "b");
    return 1;
}

TEST_F(FormTest, GotoFromLeaveHandlerReplacesTarget)
{
    Built x;
    build(x);
    kit::item_set_hook(x.a, kit::HookSlot::EF, EF_a_to_b);
    kit::test::key(kit::K_TAB);
    kit::test::key(kit::K_ESC);
    kit::form_run(x.f);
    // No region handler appears: the Tab would have entered r, but the requested move goes
    // straight to b.
    EXPECT_EQ(joined(trace), "BF_f BF_a VAL_a EF_a BF_b EF_b EF_f");
}

// A leave handler that sets the next action ends the form during a move: the
// rest of the leave runs as for that action (region handlers, form VAL_/EF_).
int EF_a_exit(kit::Form* f)
{
    trace.push_back("EF_a");
    kit::form_set_next_action(f, kit::AC_EXIT);
    return 1;
}
int EF_c0_quit(kit::Form* f)
{
    trace.push_back("EF_c0");
    kit::form_set_next_action(f, kit::AC_QUIT);
    return 1;
}

TEST_F(FormTest, LeaveHandlerEndsTheFormDuringAMove)
{
    {
        Built x;
        build(x);
        kit::item_set_hook(x.a, kit::HookSlot::EF, EF_a_exit);
        kit::test::key(kit::K_TAB);
        EXPECT_EQ(kit::form_run(x.f), kit::AC_EXIT);
        // AC_EXIT set in the handler counts like F10, so VAL_f runs; the region that Tab was
        // heading for is never entered.
        EXPECT_EQ(joined(trace), "BF_f BF_a VAL_a EF_a VAL_f EF_f");
    }
    // The trace is shared, so the second half needs it empty. The two blocks also free the first
    // form before the second is built.
    trace.clear();
    {
        Built x;
        build(x);
        kit::item_set_hook(x.c0, kit::HookSlot::EF, EF_c0_quit);
        kit::test::keys(
            {kit::K_TAB, 'z', kit::K_TAB});  // a -> code, then code -> amount in the row
        EXPECT_EQ(kit::form_run(x.f), kit::AC_QUIT);
        // AC_QUIT counts like Esc, so VAL_f is missing. VAL_c0 had already run for the Tab, and
        // ER_r runs because 'z' changed the row. The last key is still Tab, 9.
        EXPECT_EQ(joined(trace),
                  "BF_f BF_a VAL_a EF_a BF_r BS_r BR_r BF_c0 VAL_c0 EF_c0 ER_r ES_r:9 EF_r EF_f");
    }
}

// A key handler that writes the cell and moves the region cursor: the move
// happens after the handler returns, and the written cell is validated as if
// typed (the till's pick list does this).
int pick_col_seen = -1;
// Asks for the column to the right and reads the position back at once. pick_col_seen stays 0,
// which proves the move is only noted while the handler runs.
int pick_like(kit::Form* f)
{
    kit::Field* r = kit::form_item(f, "r");
    kit::item_put_text(kit::form_current_cell(f), "PICK");
    kit::region_goto(r, kit::region_current_row(r), kit::region_current_col(r) + 1);
    pick_col_seen = kit::region_current_col(r);
    trace.push_back("pick");
    return 1;
}
// Records the text it was given and whether the cell counts as changed, so the trace shows that
// item_put_text marks a cell the way typing does.
int VAL_c0_changed(char* text, kit::Field* fld, kit::Form*)
{
    trace.push_back(std::string("VAL_c0:") + text +
                    (kit::item_changed(fld) ? ":changed" : ":same"));
    return 1;
}

TEST_F(FormTest, MoveRequestedInKeyHandlerRunsAfterIt)
{
    Built x;
    build(x);
    kit::item_set_validator(x.c0, VAL_c0_changed);
    kit::Hook old = kit::field_event_set(kit::K_F5, pick_like);
    // F5 has no handler in the data-field table by default, so the call reports null as the
    // previous one.
    EXPECT_EQ(old, nullptr);
    kit::test::keys({kit::K_TAB, kit::K_F5, kit::K_ESC});
    kit::form_run(x.f);
    EXPECT_EQ(pick_col_seen, 0);
    // The postponed move validates and leaves c0 and enters c1. Esc then leaves c1 without VAL_c1.
    EXPECT_EQ(joined(trace),
              "BF_f BF_a VAL_a EF_a BF_r BS_r BR_r BF_c0 pick VAL_c0:PICK:changed EF_c0 BF_c1 "
              "EF_c1 ER_r ES_r:27 "
              "EF_r EF_f");
    EXPECT_STREQ(x.d.rows[0].code, "PICK");
}

TEST_F(FormTest, RegionLeaveHandlerKeepsCursorEvenOnF10)
{
    Built x;
    build(x);
    es_keep = true;
    kit::test::keys({kit::K_TAB, kit::K_DOWN, kit::K_F10});
    std::string where;
    kit::test::at_wait([&] { where = cursor_of(x.r); });
    // The first F10 was held by ES_r, so a second one is needed to end the form.
    kit::test::key(kit::K_F10);
    EXPECT_EQ(kit::form_run(x.f), kit::AC_EXIT);
    EXPECT_EQ(where, "00");
    // After the held leave the trace goes on with BR_r and BF_c0. BF_r and BS_r are not repeated,
    // because EF_r had not run and the region was never left. Nothing was typed, so there is no
    // ER_r.
    EXPECT_EQ(joined(trace),
              "BF_f BF_a VAL_a EF_a BF_r BS_r BR_r BF_c0 VAL_c0 EF_c0 BR_r BF_c0 VAL_c0 EF_c0 "
              "ES_r:324 BR_r BF_c0 "
              "VAL_c0 EF_c0 ES_r:324 EF_r VAL_f EF_f");
}

// A row leave handler refuses: same item, cursor on the offending cell.
int ER_refuse(kit::Form* f)
{
    trace.push_back("ER_r");
    kit::Field* r = kit::form_item(f, "r");
    if (kit::region_cell_long(r, kit::region_current_row(r), 1) == 0) {
        kit::form_set_next_action(f, kit::AC_SAMEITEM);
        kit::region_goto(r, kit::region_current_row(r), 1);
    }
    return 1;
}

TEST_F(FormTest, RowLeaveHandlerBlocksLeavingTheRow)
{
    Built x;
    build(x);
    kit::item_set_hook(x.r, kit::HookSlot::ER, ER_refuse);
    kit::test::key(kit::K_TAB);
    kit::test::type("abc");
    kit::test::key(kit::K_DOWN);
    std::string where;
    kit::test::at_wait([&] { where = cursor_of(x.r); });
    kit::test::type("5");
    // Row 1 also has a zero amount, yet F10 gets through: no cell of it was changed, so ER_refuse
    // is not called for it.
    kit::test::keys({kit::K_DOWN, kit::K_F10});
    EXPECT_EQ(kit::form_run(x.f), kit::AC_EXIT);
    EXPECT_EQ(where, "01");
    EXPECT_EQ(int32_t{x.d.rows[0].amount}, 500);
    // The refused leave is followed by BR_r and BF_c1, so the row is entered again at the amount.
    // The second ER_r belongs to the accepted Down.
    EXPECT_EQ(joined(trace),
              "BF_f BF_a VAL_a EF_a BF_r BS_r BR_r BF_c0 VAL_c0 EF_c0 ER_r BR_r BF_c1 VAL_c1 EF_c1 "
              "ER_r BR_r BF_c1 "
              "VAL_c1 EF_c1 ES_r:324 EF_r VAL_f EF_f");
}

int VAL_refuse_once_calls = 0;
// Zero refuses and non-zero accepts, so the pre-increment refuses call 1 and accepts from call 2
// on. The counter outlives a run, and the test resets it first.
int VAL_refuse_once(char*, kit::Field*, kit::Form*)
{
    trace.push_back("VAL_a");
    return ++VAL_refuse_once_calls > 1;
}
int VAL_form_refuse_calls = 0;
// A form validator gets no field. If fld were set, "?" would enter the trace and the comparison
// would fail.
int VAL_form_refuse(char*, kit::Field* fld, kit::Form*)
{
    trace.push_back(fld ? "?" : "VAL_f");
    return ++VAL_form_refuse_calls > 1;
}

TEST_F(FormTest, ValidatorsKeepTheCursor)
{
    Built x;
    build(x);
    VAL_refuse_once_calls = 0;
    VAL_form_refuse_calls = 0;
    kit::item_set_validator(x.a, VAL_refuse_once);
    kit::form_set_validator(x.f, VAL_form_refuse);
    kit::test::keys({kit::K_TAB, kit::K_TAB, kit::K_F10, kit::K_F10});
    EXPECT_EQ(kit::form_run(x.f), kit::AC_EXIT);
    // The refused Tab leaves no leave handler run; the refused F10 keeps the
    // form on the region, entered again.
    EXPECT_EQ(joined(trace),
              "BF_f BF_a VAL_a VAL_a EF_a BF_r BS_r BR_r BF_c0 VAL_c0 EF_c0 ES_r:324 EF_r VAL_f "
              "BF_r BS_r BR_r BF_c0 "
              "VAL_c0 EF_c0 ES_r:324 EF_r VAL_f EF_f");
}

// A form validator that refuses F10 may send the cursor to the field at fault.
int VAL_form_to_b_once_calls = 0;
// Only the first call refuses. The move must be requested before returning 0, since the processor
// acts on it after the refusal.
int VAL_form_to_b_once(char*, kit::Field*, kit::Form* f)
{
    trace.push_back("VAL_f");
    if (VAL_form_to_b_once_calls++ > 0)
        return 1;
    kit::form_goto(f, "b");
    return 0;
}

TEST_F(FormTest, RefusingFormValidatorMayMoveTheCursor)
{
    Built x;
    build(x);
    VAL_form_to_b_once_calls = 0;
    kit::form_set_validator(x.f, VAL_form_to_b_once);
    std::string where;
    kit::test::key(kit::K_F10);
    kit::test::at_wait(
        [&] { where = kit::item_name(kit::form_current_item(kit::form_current())); });
    kit::test::key(kit::K_F10);
    EXPECT_EQ(kit::form_run(x.f), kit::AC_EXIT);
    EXPECT_EQ(where, "b");
    // b is entered in place of a, which would otherwise have been entered again. b has no
    // validator, so the second F10 gives EF_b and then VAL_f.
    EXPECT_EQ(joined(trace), "BF_f BF_a VAL_a EF_a VAL_f BF_b EF_b VAL_f EF_f");
}

int skip_b(kit::Form* f)
{
    trace.push_back("EF_a");
    kit::item_set_option(kit::form_item(f, "b"), kit::OPT_SKIP, true);
    return 1;
}

TEST_F(FormTest, SkipOptionsPerFieldAndPerCell)
{
    Built x;
    build(x, false);
    // Row 1's amount and row 2's code are skipped.
    kit::region_cell_set_option(x.r, 1, 1, kit::OPT_SKIP, true);
    kit::region_cell_set_option(x.r, 2, 0, kit::OPT_SKIP, true);
    std::vector<std::string> seen;
    // Adds the cell only when the region itself is current; other items are recorded by name
    // alone.
    auto where = [&] {
        kit::Field* it = kit::form_current_item(x.f);
        std::string s = kit::item_name(it);
        if (it == x.r)
            s += cursor_of(x.r);
        seen.push_back(s);
    };
    kit::test::key(kit::K_TAB);  // r00
    kit::test::at_wait(where);
    kit::test::key(kit::K_TAB);  // r01
    kit::test::at_wait(where);
    kit::test::key(kit::K_DOWN);  // row 1 col 1 is skipped, nothing to its right: stays
    kit::test::at_wait(where);
    kit::test::key(kit::K_TAB);  // r10 skipped? no: next cell after r01 is r10
    kit::test::at_wait(where);
    kit::test::key(kit::K_TAB);  // r11 skipped, r20 skipped -> r21
    kit::test::at_wait(where);
    kit::test::key(kit::K_TAB);  // b
    kit::test::at_wait(where);
    kit::test::key(kit::K_TAB);  // wraps to a
    kit::test::at_wait(where);
    kit::test::key(kit::K_ESC);
    kit::form_run(x.f);
    // The second r01 is the Down that found no open cell in row 1 from column 1 on. Tab from r10
    // passes two skipped cells, r11 and r20, in one step.
    EXPECT_EQ(joined(seen), "r00 r01 r01 r10 r21 b a");
    EXPECT_TRUE(kit::region_cell_options(x.r, 1, 1) & kit::OPT_SKIP);
    EXPECT_FALSE(kit::region_cell_options(x.r, 0, 1) & kit::OPT_SKIP);

    // A handler switches the skip option of b on: going backwards from a then
    // passes over b into the region.
    seen.clear();
    // Puts the region's cursor back on its first cell, so that entering r from either side gives
    // r00.
    kit::region_goto(x.r, 0, 0);
    kit::item_set_hook(x.a, kit::HookSlot::EF, skip_b);
    kit::form_goto_item(x.f, x.a);
    kit::test::keys({kit::K_TAB, kit::K_SHIFT_TAB, kit::K_SHIFT_TAB});
    kit::test::at_wait(where);
    kit::test::key(kit::K_ESC);
    kit::form_run(x.f, 0);
    // Tab from a runs skip_b and enters r00, the first Shift-Tab returns to a, and the second
    // wraps backwards. Without the option it would stop on b.
    EXPECT_EQ(joined(seen), "r00");
}

// Adds a memory file in which a row starting with '*' opens a section. "*MAKSUTAVAT" therefore
// covers the three rows before "*MUUT". Forms built in a test body are destroyed before TearDown
// frees the file they refer to.
struct Choices : FormTest {
    kit::MemFile* mf = nullptr;
    void SetUp() override
    {
        FormTest::SetUp();
        mf = kit::mf_create(10, 40);
        const char* rows[] = {"*MAKSUTAVAT", "KÄTE Käteinen", "PANK Pankkikortti",
                              "LASKU Lasku", "*MUUT",         "X"};
        int i = 0;
        for (const char* r : rows)
            kit::mf_put_row(mf, i++, r);
    }
    void TearDown() override
    {
        kit::mf_free(mf);
        FormTest::TearDown();
    }
};

TEST_F(Choices, PopUpCopiesTheCodeAndEscKeepsTheField)
{
    Built x;
    build(x, false);
    kit::item_set_choice(x.a, mf, "*MAKSUTAVAT");
    std::string popup_row;
    kit::test::key(kit::K_F2);
    kit::test::at_wait([&] {
        int r;
        popup_row = kit::test::find("PANK Pankkikortti", &r) ? "shown" : "missing";
    });
    // Down and Enter take the second row. Tab and Shift-Tab leave the field and return, and the
    // second pop-up is closed by Esc. That Esc ends only the pop-up, so F10 is still there to
    // accept the form.
    kit::test::keys({kit::K_DOWN, kit::K_ENTER, kit::K_TAB, kit::K_SHIFT_TAB, kit::K_F2,
                     kit::K_DOWN, kit::K_ESC, kit::K_F10});
    EXPECT_EQ(kit::form_run(x.f), kit::AC_EXIT);
    EXPECT_EQ(popup_row, "shown");
    // Only the code is copied, without the description that follows it in the row.
    EXPECT_STREQ(x.d.a, "PANK");
    // The pop-up gives the memory file its selection back.
    EXPECT_EQ(kit::mf_current_section(mf), nullptr);
}

TEST_F(Choices, NoListShowsText9AndCellsCanHaveTheirOwn)
{
    Built x;
    build(x, false);
    std::string err;
    kit::test::key(kit::K_F2);
    kit::test::at_wait([&] { err = kit::error_text(); });
    kit::test::keys({kit::K_TAB, kit::K_F2, kit::K_END, kit::K_ENTER, kit::K_F10});
    // Attached after the keys were queued but before the run reads them. The list belongs to cell
    // 0,0 alone, and field a still has none, which is why the first F2 gives the error text.
    kit::region_cell_set_choice(x.r, 0, 0, mf, "*MAKSUTAVAT");
    EXPECT_EQ(kit::form_run(x.f), kit::AC_EXIT);
    EXPECT_EQ(err, kit::validation_text(9));
    EXPECT_STREQ(x.d.rows[0].code, "LASKU");
    EXPECT_EQ(x.d.a[0], 0);
    // Attaching another memory file keeps the section named before.
    kit::item_set_choice(x.b, nullptr, "*MUUT");
    // A null section leaves the stored name as it is, so the file and the section can be set in
    // either order.
    kit::item_set_choice(x.b, mf, nullptr);
    const char* sec = nullptr;
    EXPECT_EQ(kit::item_choice(x.b, &sec), mf);
    EXPECT_STREQ(sec, "*MUUT");
}

// Nested processors: a key handler runs a whole form.
std::string nested_names;
// Builds, runs and frees a complete form inside a key handler of another. The field points at the
// local buf, so the inner form has to be freed before the function returns. The form name read
// after the run shows that the outer form has become current again.
int run_inner(kit::Form* outer)
{
    kit::Form* inner =
        kit::form_new({.name = "inner_fm", .row = 5, .col = 5, .height = 5, .width = 20});
    char buf[5] = {};
    kit::form_add_field(inner, kf::field_desc("i", 0, 0, buf, kit::Type::Text, sizeof buf));
    int r = kit::form_run(inner);
    nested_names += std::string(" ") + std::to_string(r) + " " + buf + " " +
                    kit::form_name(kit::form_current());
    kit::form_free(inner);
    (void)outer;
    return 1;
}

TEST_F(FormTest, NestedFormsAndEventTables)
{
    Built x;
    build(x, false);
    nested_names.clear();
    EXPECT_EQ(kit::form_event_set(x.f, kit::K_F5, run_inner), nullptr);
    EXPECT_EQ(kit::form_event_get(x.f, kit::K_F10), kit::form_key_accept);
    // Esc rebound to accept; the old handler comes back.
    kit::Hook old = kit::form_event_set(x.f, kit::K_ESC, kit::form_key_accept);
    EXPECT_EQ(old, kit::form_key_quit);
    kit::test::key(kit::K_F5);
    kit::test::at_wait([] { nested_names += kit::form_name(kit::form_current()); });
    kit::test::type("in");
    // F10 ends the inner form, and Esc, now bound to accept, ends the outer one with AC_EXIT.
    kit::test::keys({kit::K_F10, kit::K_ESC});
    EXPECT_EQ(kit::form_run(x.f), kit::AC_EXIT);
    EXPECT_EQ(nested_names, "inner_fm 32001 in ord_fm");
    EXPECT_EQ(kit::form_current(), nullptr);
    // Restores the built-in handler and returns the one removed, so the next Esc quits again.
    EXPECT_EQ(kit::form_event_default(x.f, kit::K_ESC), kit::form_key_accept);
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(kit::form_run(x.f), kit::AC_QUIT);
    // The data-field table: F2 is the pop-up by default; replacing returns it.
    EXPECT_EQ(kit::field_event_set(kit::K_F2, run_inner), kit::form_key_choice);
    // Puts the pop-up back on F2. field_event_set takes no form, so the binding would not go away
    // with x.
    EXPECT_EQ(kit::field_event_default(kit::K_F2), run_inner);
    EXPECT_EQ(kit::field_event_get(kit::K_F2), kit::form_key_choice);
}

TEST_F(FormTest, ChangedFlagsAndLastKey)
{
    Built x;
    build(x, false);
    std::vector<std::string> seen;
    // Capitals mean changed: F for the form, A for field a, R for row 0, followed by the last key.
    auto probe = [&] {
        seen.push_back(std::string(kit::form_changed(x.f) ? "F" : "f") +
                       (kit::item_changed(x.a) ? "A" : "a") +
                       (kit::region_row_changed(x.r, 0) ? "R" : "r") +
                       std::to_string(kit::form_last_key(x.f)));
    };
    kit::test::at_wait(probe);
    kit::test::type("z");
    kit::test::at_wait(probe);  // typing counts before the field is left
    kit::test::key(kit::K_SHIFT_F3);
    kit::test::at_wait(probe);  // Shift-F3 gives the value back
    kit::test::type("q");
    kit::test::key(kit::K_ENTER);
    kit::test::at_wait(probe);
    kit::test::type("w");
    kit::test::key(kit::K_DOWN);
    kit::test::at_wait(probe);
    kit::test::key(kit::K_ESC);
    kit::form_run(x.f);
    // Typed characters and Shift-F3 leave the last key at 0; Enter then gives 13 and Down 336. The
    // row shows R only after "w" was typed in it.
    EXPECT_EQ(joined(seen), "far0 FAr0 far0 FAr13 FAR336");
    // Each run starts unchanged.
    kit::test::at_wait(probe);
    kit::test::key(kit::K_ESC);
    kit::form_run(x.f);
    // The values typed in the first run are still in the buffer, but the flags and the last key
    // start afresh.
    EXPECT_EQ(seen.back(), "far0");
}

// Buttons: letters, Enter and arrows; a list item copies its row.
char answer = '?';
// The letter left in answer tells which button ran. Setting the next action is what ends the form;
// without it the run would go on waiting for keys.
int yes_btn(kit::Form* f)
{
    answer = 'k';
    kit::form_set_next_action(f, kit::AC_EXIT);
    return 1;
}
int no_btn(kit::Form* f)
{
    answer = 'e';
    kit::form_set_next_action(f, kit::AC_EXIT);
    return 1;
}

// The yes/no panel at 8,13, and its two buttons after the items of a case.
kit::Form* kysy_form()
{
    return kit::form_new({.name = "kysy",
                          .row = 8,
                          .col = 13,
                          .height = 12,
                          .width = 44,
                          .border = kit::Border::Single});
}
// The border takes one cell, so the inside of the panel starts at 9,14. Row 6 is then screen row
// 15, " KYLLÄ " begins at 14 + 9 = 23 and covers 7 cells, and " EI " begins at 14 + 26 = 40 and
// covers 4.
void add_yes_no(kit::Form* f)
{
    kit::form_add_button(f, "kylla", 6, 9, " KYLLÄ ", yes_btn);
    kit::form_add_button(f, "ei", 6, 26, " EI ", no_btn);
}

TEST_F(FormTest, ButtonsByLetterEnterAndArrows)
{
    kit::Form* f = kysy_form();
    kit::form_add_text(f, 1, 1, "Tallennetaanko?");
    add_yes_no(f);
    answer = '?';
    kit::test::key('e');
    EXPECT_EQ(kit::form_run(f), kit::AC_EXIT);
    EXPECT_EQ(answer, 'e');
    // This run starts on the first button again, although the previous one ended with EI. Right
    // and Left cancel out, and Enter takes KYLLÄ.
    kit::test::keys({kit::K_RIGHT, kit::K_LEFT, kit::K_ENTER});
    kit::form_run(f);
    EXPECT_EQ(answer, 'k');
    kit::test::keys({kit::K_RIGHT, kit::K_SPACE});
    kit::form_run(f);
    EXPECT_EQ(answer, 'e');
    kit::test::key(kit::K_ESC);
    // Starts on the named item. Esc quits without running that button's handler.
    EXPECT_EQ(kit::form_run_at(f, "ei"), kit::AC_QUIT);
    kit::form_free(f);
}

// A click on a button chooses it as its letter does, also from a field; a
// click anywhere else does nothing.
TEST_F(FormTest, ButtonsTakeAClick)
{
    char code[8] = "";
    kit::Form* f = kysy_form();
    kit::form_add_field(f, {.name = "koodi", .row = 1, .col = 1, .data = code, .size = sizeof code});
    add_yes_no(f);
    // Screen cells: KYLLÄ 15,23..29, EI 15,40..43.
    struct Case {
        std::initializer_list<int> script;
        int result;
        char answer;
    } cases[] = {
        {{kit::key_click(15, 23)}, kit::AC_EXIT, 'k'},
        {{kit::key_click(15, 29)}, kit::AC_EXIT, 'k'},
        {{kit::key_click(15, 43)}, kit::AC_EXIT, 'e'},
        {{kit::key_click(15, 30), kit::key_click(15, 44), kit::key_click(9, 14), kit::K_ESC},
         kit::AC_QUIT, '?'},
        {{kit::key_click(0, 0), kit::key_click(16, 40), kit::K_ESC}, kit::AC_QUIT, '?'},
    };
    for (const Case& c : cases) {
        answer = '?';
        kit::test::keys(c.script);
        EXPECT_EQ(kit::form_run(f, 0), c.result);
        EXPECT_EQ(answer, c.answer);
        // An empty queue proves that the clicks beside the buttons were read and ignored, and that
        // the run did not end before the closing Esc.
        EXPECT_EQ(kit::test::keys_left(), 0);
    }
    kit::form_free(f);
}

TEST_F(Choices, ListItemCopiesTheChosenRow)
{
    char value[72] = {};
    kit::Form* f = kit::form_new({.name = "list_fm",
                                  .row = 10,
                                  .col = 2,
                                  .height = 12,
                                  .width = 75,
                                  .border = kit::Border::Single,
                                  .attr = 1});
    kit::form_add_list(f, "list_row", 0, 0, 10, 73, mf, "*MAKSUTAVAT", value, sizeof value,
                       "Enter=Valitse, ESC=Keskeytä");
    kit::test::keys({kit::K_DOWN, kit::K_DOWN, kit::K_ENTER});
    EXPECT_EQ(kit::form_run(f), kit::AC_EXIT);
    // The list starts on KÄTE, since the section heading is not a row to choose, and two Downs
    // reach LASKU. Unlike the choice pop-up, the list copies the whole row.
    EXPECT_STREQ(value, "LASKU Lasku");
    kit::test::key(kit::K_ESC);
    EXPECT_EQ(kit::form_run(f), kit::AC_QUIT);
    kit::form_free(f);
}

TEST_F(FormTest, DataBlockAndRowsSetAtRunTime)
{
    Built x;
    build(x, false);
    Row other[8] = {};
    std::strcpy(other[5].code, "KÄTE");
    other[5].amount = 1234;
    // From here on the region works on other, with room for 8 rows, and no longer on x.d.rows. The
    // columns are unchanged, because their offsets are relative to a row.
    kit::region_set_data(x.r, other, 8);
    kit::region_set_data_rows(x.r, 6);
    EXPECT_EQ(kit::region_data_rows(x.r), 6);
    kit::region_set_data_rows(x.r, 99);
    // A count above the capacity is cut down to it: 99 becomes 8.
    EXPECT_EQ(kit::region_data_rows(x.r), 8);
    char t[16];
    kit::region_cell_text(x.r, 5, 0, t, sizeof t);
    EXPECT_STREQ(t, "KÄTE");
    kit::region_cell_text(x.r, 5, 1, t, sizeof t);
    EXPECT_STREQ(t, "12,34");
    // Text goes through the picture, so "-3" becomes -300, and 0 reports success.
    // region_put_cell_long below stores its number unscaled, so 99 stays 99.
    EXPECT_EQ(kit::region_put_cell_text(x.r, 6, 1, "-3"), 0);
    EXPECT_EQ(int32_t{other[6].amount}, -300);
    kit::region_put_cell_long(x.r, 7, 1, 99);
    EXPECT_EQ(int32_t{other[7].amount}, 99);
    std::strcpy(other[0].hidden, "tag");
    kit::test::keys({kit::K_TAB, 'n', kit::K_F10});
    kit::form_run(x.f);
    EXPECT_STREQ(other[0].code, "n");
    EXPECT_STREQ(other[0].hidden, "tag");  // data after the columns is carried
}

// Three sections stand for the three levels: an item's own key, the form's key and the general
// "*DATA HELP". Each look records whose text is on the screen.
TEST_F(Choices, F1ShowsTheItemsHelpElseTheFormsElseTheGeneralSection)
{
    kit::MemFile* help = kit::mf_create(10, 40);
    const char* rows[] = {"*OTTO",  "Kassasta otto ohje", "*DATA HELP", "Yleinen kenttäohje",
                          "*KOODI", "Koodin ohje"};
    int i = 0;
    for (const char* r : rows)
        kit::mf_put_row(help, i++, r);
    kit::MemFile* old = kit::help_set_file(help);
    Built x;
    build(x, false);
    std::vector<std::string> seen;
    auto look = [&] {
        seen.push_back(kit::test::find("Koodin ohje")             ? "koodi"
                       : kit::test::find("Kassasta otto ohje")    ? "otto"
                       : kit::test::find("Yleinen kentt\x84ohje") ? "data"
                                                                  : "none");
    };
    x.a->help = "*KOODI";
    kit::test::key(kit::K_F1);
    kit::test::at_wait(look);
    // Esc closes the help window. Seven Tabs then lead from a through the six cells of the three
    // data rows to b.
    kit::test::keys({kit::K_ESC, kit::K_TAB, kit::K_TAB, kit::K_TAB, kit::K_TAB, kit::K_TAB,
                     kit::K_TAB, kit::K_TAB, kit::K_F1});  // to b, which has no key of its own
    kit::test::at_wait(look);
    kit::test::keys({kit::K_ESC, kit::K_ESC});
    kit::form_run(x.f);
    kit::Form* g =
        kit::form_new({.name = "g", .row = 1, .col = 1, .height = 5, .width = 30, .help = "*OTTO"});
    char buf[4] = {};
    kit::form_add_field(g, kf::field_desc("v", 0, 0, buf, kit::Type::Text, sizeof buf));
    // The field v has no key, so the form's "*OTTO" is used before the general section.
    kit::test::key(kit::K_F1);
    kit::test::at_wait(look);
    kit::test::keys({kit::K_ESC, kit::K_ESC});
    kit::form_run(g);
    EXPECT_EQ(joined(seen), "koodi data otto");
    kit::form_free(g);
    // The previous help file is set again before this one is freed, so the help system is not left
    // with a file that is gone.
    kit::help_set_file(old);
    kit::mf_free(help);
}

TEST_F(FormTest, VerifyOptionsAskBeforeEnding)
{
    char buf[4] = {};
    kit::Form* f = kit::form_new({.name = "v",
                                  .row = 1,
                                  .col = 1,
                                  .height = 5,
                                  .width = 30,
                                  .options = kit::FORM_VERIFY_EXIT | kit::FORM_VERIFY_QUIT});
    kit::form_add_field(f, kf::field_desc("v", 0, 0, buf, kit::Type::Text, sizeof buf));
    std::string asked;
    kit::test::key(kit::K_F10);
    kit::test::at_wait([&] { asked = kit::error_text(); });
    // 'e' declines the question raised by F10, and 'E' the one raised by Esc; both times the form
    // goes on. The last F10 is confirmed by 'K', so capital and small letters both work.
    kit::test::keys({'e', kit::K_ESC, 'E', kit::K_F10, 'K'});
    EXPECT_EQ(kit::form_run(f), kit::AC_EXIT);
    EXPECT_EQ(asked, kit::general_text(kit::TXT_VERIFY_EXIT));
    kit::test::keys({kit::K_ESC, 'k'});
    EXPECT_EQ(kit::form_run(f), kit::AC_QUIT);
    kit::form_free(f);
}

// Accepts text that starts with 9. Otherwise it shows its own message and refuses. The message
// ends in a blank, which error_text does not return.
int VAL_date_msg(char* text, kit::Field*, kit::Form*)
{
    if (text[0] == '9')
        return 1;
    kit::error_show("Kassapäivä ei löydy ", true, false);
    return 0;
}

// A validator's message stays while the user corrects the field and goes
// with the next move.
TEST_F(FormTest, HandlerMessageStaysWhileEditingAndGoesOnMove)
{
    Built x;
    build(x, false);
    kit::item_set_validator(x.a, VAL_date_msg);
    std::vector<std::string> seen;
    auto look = [&] { seen.push_back(kit::error_text()); };
    kit::test::type("1");
    kit::test::key(kit::K_TAB);
    kit::test::at_wait(look);
    // The refused Tab left the cursor in a, so the backspace and the new digit correct the same
    // field.
    kit::test::key(kit::K_BKSP);
    kit::test::type("9");
    kit::test::at_wait(look);
    kit::test::key(kit::K_TAB);
    kit::test::at_wait(look);
    kit::test::key(kit::K_ESC);
    kit::form_run(x.f);
    // Stops the test if a callback did not run, since the lines below index three elements.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "Kassapäivä ei löydy");
    EXPECT_EQ(seen[1], "Kassapäivä ei löydy");
    EXPECT_EQ(seen[2], "");
    EXPECT_STREQ(x.d.a, "9");
}

}  // namespace
