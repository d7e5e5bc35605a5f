// The till's wrappers over "tq1db;tq5db;tq7db" (databases 0, 1, 2), and the
// sets the postings, the cash-day module and the reports walk.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/dbfunc.h"
#include "tests/databases/db_fixture.h"
#include "kit/headless.h"
#include "databases/audit_log.h"
#include "databases/tq1db_access.h"
#include "tests/support/drop_database.h"

using dbtest::expect_question;
using dbtest::expect_window;
using dbtest::Shown;
using dbtest::shown;

namespace {

// Both parts must be in the text. The context is cut to its first 40 characters and a shorter one
// is compared whole, so "dd_recwrite_kassa1db: connect(20003) dbnum=0" (44 characters) is matched
// up to "dbn".
bool question_shows(const Shown& s, const char* status_line, const std::string& context)
{
    return s.kind == Shown::Question && s.text.find(status_line) != std::string::npos &&
           s.text.find(context.substr(0, 40)) != std::string::npos;
}

// A freshly opened day. Fields not set here stay zero or empty, which the log line expected in
// DayUpdateRecordsTheVoucherNumberAndItsLogLine depends on, as it does on 815, 50000 and first
// voucher 1.
mpv day(int32_t date)
{
    mpv d = {};
    d.kassapaiva = date;
    std::strcpy(d.opened_by, "0");
    d.opened_date = date;
    d.opened_time = 815;
    d.first_voucher = 1;
    d.opening_float = 50000;
    std::strcpy(d.cashier_code, "0");
    return d;
}

// A sale paid with one method, so slot[0].amount and total must stay equal at 1000. The cash day
// is fixed at 19960305 and is not taken from the open day, so tests that post sales open that
// date.
myy header(int32_t nro, const char* seller)
{
    myy h = {};
    h.myynti_nro = nro;
    h.myynti_tapahtuma = tq1db::T_SALE;
    h.cash_day = 19960305;
    h.time_hhmm = 1015;
    std::strcpy(h.seller_code, seller);
    std::strcpy(h.cashier_code, seller);
    std::strcpy(h.slot[0].method_code, "KÄTE");
    h.slot[0].amount = 1000;
    h.total = 1000;
    return h;
}

// The code serves as product name too. It is copied with strcpy, so it has to fit product_code
// with its terminator.
tuo line(int32_t nro, const char* seller, const char* code)
{
    tuo t = {};
    std::strcpy(t.product_code, code);
    std::strcpy(t.product_name, code);
    std::strcpy(t.seller_code, seller);
    t.myynti_nro = nro;
    t.quantity = 1;
    t.cash_day = 19960305;
    return t;
}

class TillAccess : public dbtest::Shop {
 public:
    void SetUp() override
    {
        // The base fixture goes first, then the three databases are opened in the order that gives
        // them the numbers 0, 1 and 2 used as dbnum throughout.
        dbtest::Shop::SetUp();
        ASSERT_EQ(engine::open("tq1db;tq5db;tq7db", "x"), 0);
        // The addresses and log switches are globals shared by the whole test program, so values
        // left by an earlier test are cleared here. With the switches at '0' a test that wants a
        // log line has to turn its log on itself.
        current_day_address = 0;
        current_sale_address = 0;
        day_log_switch = sale_log_switch = line_log_switch = '0';
    }
    // Opens a cash day as the cash-day module does and makes it the owner.
    int32_t open_day(int32_t date)
    {
        mpv d = day(date);
        // The new record becomes the current one, and the next three calls all work on it: connect
        // puts it among the open days, crget takes its address, and the owner step makes it the
        // owner of its sets. Another record made current in between would be used instead.
        EXPECT_EQ(engine::fillnew(tq1db::MPV, &d, 0), 0);
        EXPECT_EQ(engine::connect(tq1db::SYS_PVM_2, 0), 0);
        int32_t dba = 0;
        EXPECT_EQ(engine::crget(&dba, 0), 0);
        EXPECT_EQ(dd_setor_kassa1db(tq1db::MPV, 0), 0);
        // paiv_mpv finds the day through this global, so a test that updates the day needs it set.
        current_day_address = dba;
        return dba;
    }
    // Stores a header and its lines as the sale posting joins them.
    int32_t post(int32_t nro, const char* seller, std::vector<const char*> codes)
    {
        // Needs a day as current owner, normally from open_day, because the header is joined to
        // that owner's PVM_MYY. Writing the header also makes it the owner of MYY_TUO, which is
        // why the lines that follow land under it.
        myy h = header(nro, seller);
        int32_t dba = 0;
        EXPECT_EQ(dd_recwrite_kassa1db(tq1db::MYY, &h, tq1db::PVM_MYY, &dba, 0), 0);
        for (const char* code : codes) {
            tuo t = line(nro, seller, code);
            int32_t line_dba = 0;
            EXPECT_EQ(dd_recwrite_kassa1db(tq1db::TUO, &t, tq1db::MYY_TUO, &line_dba, 0), 0);
            // The line just written is still the current record, so this second join puts the same
            // line under the day as well. The day has stayed owner of PVM_TUO while header and
            // lines were written.
            EXPECT_EQ(engine::connect(tq1db::PVM_TUO, 0), 0);
        }
        // The address of the header, not of the last line. With lines posted, the current record
        // afterwards is the last line; with an empty list it is still the header.
        return dba;
    }
    // The members of a set of the current owner, as "nro:code" of lines.
    std::vector<std::string> lines_of(int32_t set)
    {
        std::vector<std::string> out;
        // Both calls make the member they find current, and recread reads that one. An empty set
        // gives a non-zero status at once and so an empty list. The caller must have set the owner
        // first.
        for (int16_t s = engine::findfm(set, 0); s == 0; s = engine::findnm(set, 0)) {
            tuo t = {};
            EXPECT_EQ(engine::recread(&t, 0), 0);
            out.push_back(std::string(t.seller_code) + ":" + t.product_code);
        }
        return out;
    }
};

TEST_F(TillAccess, ReadersRefuseAWrongDatabaseOrRecordType)
{
    int32_t day_dba = open_day(19960305);
    myy buffer = header(99, "9");
    int32_t dba = 5;
    // One window for each of the three refused reads below, announced before the calls that raise
    // them.
    expect_window();
    expect_window();
    expect_window();
    // The database number is checked against the one the wrapper serves: the till's reader takes 0
    // and gets 1, the product reader takes 1 and gets 0. Both refuse with the same status but name
    // themselves in the text.
    EXPECT_EQ(dd_recread_kassa1db(tq1db::MYY, &buffer, &dba, 1), engine::E_BAD_DB);
    EXPECT_EQ(dd_recread_varastodb(tq5db::TUOTE_REC, &buffer, &dba, 0), engine::E_BAD_DB);
    // The day is current; a header is asked for.
    ASSERT_EQ(engine::crset(&day_dba, 0), 0);
    // Here the database is right but the type of the current record, 10000, differs from the
    // requested 10001. The comparison comes before the read, so a day is not copied into a
    // header's buffer.
    EXPECT_EQ(dd_recread_kassa1db(tq1db::MYY, &buffer, &dba, 0), engine::E_NO_RECORD_TYPE);
    ASSERT_EQ(shown().size(), 3u);
    EXPECT_EQ(shown()[0].text, "TQ012: dd_recread_kassa1db tuntematon dbnum 1");
    EXPECT_EQ(shown()[1].text, "TQ012: dd_recread_varastodb tuntematon dbnum 0");
    EXPECT_EQ(shown()[2].text,
              "TQ012: dd_recread_kassa1db rtype 10000 ei täsmää, pyydetty recnum 10001");
    for (const Shown& s : shown())
        EXPECT_EQ(s.kind, Shown::Error);
    // The unary plus hands the macro a copy of the value instead of a reference to the struct's
    // field. The 99 and the 5 were set before the refused calls, so any write to buffer or address
    // would show.
    EXPECT_EQ(+buffer.myynti_nro, 99);  // not read
    EXPECT_EQ(dba, 5);

    mpv d = {};
    // The refusals left the day as current record, so the same reader now succeeds without another
    // crset and reports the day's own address.
    EXPECT_EQ(dd_recread_kassa1db(tq1db::MPV, &d, &dba, 0), 0);
    EXPECT_EQ(+d.kassapaiva, 19960305);
    EXPECT_EQ(dba, day_dba);
}

TEST_F(TillAccess, ParamReaderEndsTheProgramOnAWrongDatabase)
{
    payment_method_rec m = {};
    int32_t dba = 0;
    expect_window();
    // Unlike the two readers above, this one does not return a status but ends the program. The
    // test kit turns that exit into an exception, so the line after the call is reached only if
    // the reader came back.
    try {
        dd_recread_paramdb(tq7db::PAYMENT_METHOD_REC, &m, &dba, 0);
        ADD_FAILURE() << "the program went on";
    } catch (const kit::test::Terminated& t) {
        EXPECT_EQ(t.code, 1);
    }
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, "TQ012: dd_recread_paramdb tuntematon dbnum 0");
    kit::test::start_headless();  // the fatal exit closed the kit
    // Set again after the restart, so that a later fatal exit throws too instead of ending the
    // test run.
    kit::test::throw_on_terminate();
}

TEST_F(TillAccess, CheckedCallsNameTheirContext)
{
    // Each case is a call and the windows it must raise, in order. The wrappers tell of a failure
    // through a window and may then go on: the day-owner case expects three questions from one
    // call, one for each set the day owns.
    struct Case {
        const char* what;
        void (*call)(TillAccess&);
        // Each window in order: a question's status line and context, or an
        // error window's text (second empty).
        std::vector<std::pair<const char*, const char*>> questions;
    } cases[] = {
        {"read with no current record",
         [](TillAccess&) {
             mpv d;
             int32_t a;
             // The type check is the first step that needs a current record. Its question is the
             // only one expected, so the read after it must not raise a second.
             dd_recread_kassa1db(tq1db::MPV, &d, &a, 0);
         },
         {{"-7 no current record", "dd_recread_kassa1: crtype"}}},
        {"varasto read with no current record",
         [](TillAccess&) {
             struct tuote_rec p;
             int32_t a;
             // Database 1 is the right number for this reader. With another one the wrong-database
             // refusal would come up before the type check is reached.
             dd_recread_varastodb(tq5db::TUOTE_REC, &p, &a, 1);
         },
         {{"-7 no current record", "dd_recread_varasto: crtype"}}},
        {"param read with no current record",
         [](TillAccess&) {
             payment_method_rec m;
             int32_t a;
             dd_recread_paramdb(tq7db::PAYMENT_METHOD_REC, &m, &a, 2);
         },
         {{"-7 no current record", "dd_recread_tarjous: crtype"}}},
        {"day owner with no current record",
         [](TillAccess&) { dd_setor_kassa1db(tq1db::MPV, 0); },
         {{"-7 no current record", "dd_setor_kassa1db: setor(PVM_MYY)"},
          {"-7 no current record", "dd_setor_kassa1db: setor(PVM_ERI)"},
          {"-7 no current record", "dd_setor_kassa1db: setor(PVM_TUO)"}}},
        {"rewrite at an address with no record",
         [](TillAccess&) {
             myy h = header(1, "1");
             int32_t a = 123456;
             // A non-zero address asks for a rewrite of the record there, while 0 asks for a new
             // one. In the empty database 123456 leads nowhere, so crset fails, and the owner step
             // for the header's lines still runs and fails for want of a current record.
             dd_recwrite_kassa1db(tq1db::MYY, &h, tq1db::PVM_MYY, &a, 0);
         },
         {{"-6 invalid db_address", "dd_recwrite_kassa1db: crset(rec)"},
          {"-7 no current record", "dd_setor_kassa1db: setor(MYY_TUO)"}}},
        {"day rewrite with a taken date",
         [](TillAccess& t) {
             t.open_day(19960305);
             mpv d = day(19960306);
             int32_t a = 0;
             // With a at 0 this creates a second day, 19960306, and leaves its address in a. The
             // next write therefore rewrites that day.
             dd_recwrite_kassa1db(tq1db::MPV, &d, tq1db::SYS_PVM_3, &a, 0);
             d.kassapaiva = 19960305;
             // The date now collides with the day made by open_day, so the rewrite reports status
             // 3. Passing -1 as the set leaves the memberships alone.
             dd_recwrite_kassa1db(tq1db::MPV, &d, -1, &a, 0);
         },
         {{"3 duplicate key, key already exists", "dd_recwrite_kassa1db: recwrite(rec)"}}},
        {"create of an unknown record type",
         [](TillAccess&) {
             myy h = header(1, "1");
             int32_t a = 0;
             // 10009 is no record type, so nothing is created and the address stays 0. The owner
             // step runs all the same and refuses the number with an error window, which is
             // compared by its whole text.
             dd_recwrite_kassa1db(10009, &h, tq1db::PVM_MYY, &a, 0);
             EXPECT_EQ(a, 0);
         },
         {{"-3 invalid record", "dd_recwrite_kassa1: fillnew(rec)"},
          {"TQ012: dd_setor_kassa1db tuntematon recnum 10009", ""}}},
        {"line joined to a set it cannot be in",
         [](TillAccess& t) {
             t.open_day(19960305);
             tuo l = line(1, "1", "A");
             int32_t a = 0;
             dd_recwrite_kassa1db(tq1db::TUO, &l, tq1db::PVM_MYY, &a, 0);
             // Creating the line succeeded and only the join to the headers' set failed, so the
             // address is returned although the record is in no set.
             EXPECT_NE(a, 0);
         },
         {{"-19 record not legal member of set", "dd_recwrite_kassa1db: connect(20003) dbnum=0"}}},
        {"day update without the day",
         [](TillAccess&) {
             // An address at which the emptied database has no record. paiv_mpv still returns 0,
             // so its caller learns of the failure from the window and not from the status.
             current_day_address = 987654;
             day_buffer = day(19990101);
             EXPECT_EQ(paiv_mpv(5), 0);
             EXPECT_EQ(+day_buffer.last_voucher, 0);  // the buffer was left alone
         },
         {{"-6 invalid db_address", "paiv_mpv/crset(mpv_dba)"}}},
        {"day update at the address of a header",
         [](TillAccess& t) {
             t.open_day(19960305);
             // post returns a header's address, so crset succeeds this time and the failure comes
             // one step later, when a day is to be read from a record of another type.
             current_day_address = t.post(7, "1", {"A"});
             day_buffer = day(19990101);
             EXPECT_EQ(paiv_mpv(5), 0);
             EXPECT_EQ(+day_buffer.kassapaiva, 19990101);  // the buffer was left alone
             myy h{};
             ASSERT_EQ(engine::crset(&current_day_address, 0), 0);
             // Read back as a header to show that the day update stopped before writing: voucher
             // number 7 is still there.
             ASSERT_EQ(engine::recread(&h, 0), 0);
             EXPECT_EQ(+h.myynti_nro, 7);
         },
         {{"-46 no current record type", "paiv_mpv/recread(mpv)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty till database and no current record, which several cases
        // need for their expected status. The database is closed before it is dropped. The other
        // two are kept, since no case writes to them.
        engine::close();
        drop_database("tq1db");
        ASSERT_EQ(engine::create_database("tq1db", nullptr), 0);
        ASSERT_EQ(engine::open("tq1db;tq5db;tq7db", "x"), 0);
        shown().clear();
        // An empty second text marks a plain error window, anything else a question. The two are
        // announced differently, so the order in the table has to be the order on screen.
        for (const auto& q : c.questions)
            *q.second ? expect_question() : expect_window();
        try {
            c.call(*this);
        } catch (const kit::test::OutOfKeys&) {
            ADD_FAILURE() << "more windows than expected; last screen:\n" << dbtest::screen_text();
            kit::error_hide();
        }
        // Stops the test on a wrong count, because the loop below indexes shown() by the number of
        // expected windows.
        ASSERT_EQ(shown().size(), c.questions.size());
        for (size_t i = 0; i < c.questions.size(); ++i) {
            if (*c.questions[i].second)
                EXPECT_TRUE(question_shows(shown()[i], c.questions[i].first, c.questions[i].second))
                    << c.questions[i].second << "\n"
                    << shown()[i].text;
            else
                EXPECT_EQ(shown()[i].text, c.questions[i].first);
        }
    }
}

TEST_F(TillAccess, DuplicateVoucherNumberIsNotStored)
{
    open_day(19960305);
    // Posted without lines, so the header stays the current record. The owner step that follows
    // the refused write then works on it and raises no third window.
    post(1235, "1", {});
    myy h = header(1235, "2");
    int32_t dba = 0;
    expect_window();
    expect_question();
    // A duplicate key raises two windows, the notice and then the question with its context. The
    // status is handed back to the caller and the address stays 0.
    EXPECT_EQ(dd_recwrite_kassa1db(tq1db::MYY, &h, tq1db::PVM_MYY, &dba, 0), engine::DUPLICATE);
    EXPECT_EQ(dba, 0);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].kind, Shown::Error);
    EXPECT_EQ(shown()[0].text, "VIRHE: duplicate_key ==> ohitettu, paina ENTER");
    EXPECT_TRUE(question_shows(shown()[1], "3 duplicate key, key already exists",
                               "dd_recwrite_kassa1db: fillnew(rec)"));
}

TEST_F(TillAccess, AnAnsweredNoRollsBackTheWholePosting)
{
    int32_t day_dba = open_day(19960305);
    ASSERT_EQ(dd_tx_begin("tall_myynti"), 0);
    // This posting succeeds inside the transaction. It is there to be lost with the duplicate that
    // follows.
    post(1236, "1", {"A", "B"});
    myy h = header(1236, "1");  // the same number again
    int32_t dba = 0;
    expect_window();
    expect_question();
    dd_recwrite_kassa1db(tq1db::MYY, &h, tq1db::PVM_MYY, &dba, 0);
    ASSERT_EQ(shown().size(), 2u);
    // The owner step fails too (the current record is the last line); the
    // transaction is lost already, so it is told on the console only.
    EXPECT_NE(kit::test::console_all().find(
                  "-18 record not legal owner of set dd_setor_kassa1db: setor(MYY_TUO)"),
              std::string::npos)
        << kit::test::console_all();
    // Starts as true, so the false expected below must have been set by tx_end.
    bool committed = true;
    engine::tx_end(&committed);
    EXPECT_FALSE(committed);
    myy found = {};
    // The header was stored without error before the duplicate came, yet it is gone: the refused
    // write took the whole transaction with it.
    EXPECT_EQ(dd_find_myynti_kassa1db(1236, &found, &dba, 0), engine::NOT_FOUND);
    // The day was opened before the transaction began, so it survives the rollback and can be made
    // owner again to look for leftover lines.
    ASSERT_EQ(engine::crset(&day_dba, 0), 0);
    ASSERT_EQ(dd_setor_kassa1db(tq1db::MPV, 0), 0);
    EXPECT_TRUE(lines_of(tq1db::PVM_TUO).empty());
}

TEST_F(TillAccess, NewRecordJoinsOnlyTheGivenSet)
{
    int32_t day_dba = open_day(19960305);
    myy h = header(10, "1");
    int32_t with_set = 0, without = 0;
    // The day is owner of PVM_MYY from open_day, so the new header must be listed with exactly
    // that set and that owner.
    ASSERT_EQ(dd_recwrite_kassa1db(tq1db::MYY, &h, tq1db::PVM_MYY, &with_set, 0), 0);
    h.myynti_nro = 11;
    // A second number is needed because the voucher number is a unique key. With -1 the record is
    // stored but joined to nothing, though a day is the current owner.
    ASSERT_EQ(dd_recwrite_kassa1db(tq1db::MYY, &h, -1, &without, 0), 0);
    std::vector<engine::Membership> m;
    ASSERT_EQ(engine::memberships(with_set, &m, 0), 0);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].set, tq1db::PVM_MYY);
    EXPECT_EQ(m[0].owner, day_dba);
    ASSERT_EQ(engine::memberships(without, &m, 0), 0);
    EXPECT_TRUE(m.empty());
    EXPECT_TRUE(shown().empty());
}

TEST_F(TillAccess, LinesWalkInRowOrderUnderTheirHeaderAndBySellerUnderTheDay)
{
    int32_t day_dba = open_day(19960305);
    // The codes are posted out of order and seller 2 before seller 1, so row order and sorted
    // order give different lists.
    int32_t first = post(1, "2", {"300", "100", "200"});
    post(2, "1", {"900", "050"});
    int32_t third = post(3, "2", {"150"});
    EXPECT_TRUE(shown().empty());

    ASSERT_EQ(engine::crset(&first, 0), 0);
    // The walk goes over the members of the current owner, so each header is made current and then
    // owner before its lines are read.
    ASSERT_EQ(engine::setor(tq1db::MYY_TUO, 0), 0);
    EXPECT_EQ(lines_of(tq1db::MYY_TUO), (std::vector<std::string>{"2:300", "2:100", "2:200"}));
    ASSERT_EQ(engine::crset(&third, 0), 0);
    ASSERT_EQ(engine::setor(tq1db::MYY_TUO, 0), 0);
    EXPECT_EQ(lines_of(tq1db::MYY_TUO), (std::vector<std::string>{"2:150"}));

    ASSERT_EQ(engine::crset(&day_dba, 0), 0);
    ASSERT_EQ(dd_setor_kassa1db(tq1db::MPV, 0), 0);
    // Sorted by seller and then by product code over the whole day: 150 from the third sale stands
    // between 100 and 200 from the first, and seller 1 precedes seller 2 although posted later.
    EXPECT_EQ(lines_of(tq1db::PVM_TUO),
              (std::vector<std::string>{"1:050", "1:900", "2:100", "2:150", "2:200", "2:300"}));
    std::vector<int32_t> headers;
    for (int16_t s = engine::findfm(tq1db::PVM_MYY, 0); s == 0;
         s = engine::findnm(tq1db::PVM_MYY, 0)) {
        myy h = {};
        ASSERT_EQ(engine::recread(&h, 0), 0);
        headers.push_back(h.myynti_nro);
    }
    EXPECT_EQ(headers, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(TillAccess, TheDayMovesBetweenOpenAndClosedDays)
{
    int32_t first = open_day(19960305);
    // Gives the date of the set's one member, or 0 if the set has none. The findnm check fails if
    // a second day is in the set. The search can change the current record.
    auto member_of = [](int32_t set) {
        int16_t s = engine::findfm(set, 0);
        if (s != 0)
            return int32_t{0};
        mpv d = {};
        EXPECT_EQ(engine::recread(&d, 0), 0);
        EXPECT_EQ(engine::findnm(set, 0), engine::END_OF_SET);
        return d.kassapaiva;
    };
    EXPECT_EQ(member_of(tq1db::SYS_PVM_2), 19960305);
    EXPECT_EQ(member_of(tq1db::SYS_PVM_3), 0);

    // Closing: out of the open days, into the closed ones.
    ASSERT_EQ(engine::crset(&first, 0), 0);
    ASSERT_EQ(engine::discon(tq1db::SYS_PVM_2, 0), 0);
    ASSERT_EQ(engine::connect(tq1db::SYS_PVM_3, 0), 0);
    EXPECT_EQ(member_of(tq1db::SYS_PVM_2), 0);
    EXPECT_EQ(member_of(tq1db::SYS_PVM_3), 19960305);

    // Opening it again: found by its date, moved back.
    int32_t date = 19960305;
    ASSERT_EQ(engine::keyfind(tq1db::KASSAPAIVA, &date, 0), 0);
    // keyfind reaches the record by its date alone. setmr then makes it the current member of the
    // closed days, so that discon takes this day out of that set.
    ASSERT_EQ(engine::setmr(tq1db::SYS_PVM_3, 0), 0);
    ASSERT_EQ(engine::discon(tq1db::SYS_PVM_3, 0), 0);
    ASSERT_EQ(engine::connect(tq1db::SYS_PVM_2, 0), 0);
    EXPECT_EQ(member_of(tq1db::SYS_PVM_2), 19960305);
    EXPECT_EQ(member_of(tq1db::SYS_PVM_3), 0);

    // A second day with the same date is refused by the key.
    mpv again = day(19960305);
    // Called on the engine directly, so the refusal comes back as a plain status and no window has
    // to be announced.
    EXPECT_EQ(engine::fillnew(tq1db::MPV, &again, 0), engine::DUPLICATE);
}

TEST_F(TillAccess, FindHeaderByVoucherNumber)
{
    open_day(19960305);
    int32_t stored = post(1235, "1", {});
    // Buffer and address start with other values, so the checks after the miss show that the
    // wrapper clears both. The whole struct is compared with a zeroed one.
    myy h = header(1, "x");
    int32_t dba = 77;
    EXPECT_EQ(dd_find_myynti_kassa1db(999, &h, &dba, 0), engine::NOT_FOUND);
    EXPECT_EQ(dba, 0);
    myy zero = {};
    EXPECT_EQ(std::memcmp(&h, &zero, sizeof h), 0);
    EXPECT_EQ(dd_find_myynti_kassa1db(1235, &h, &dba, 0), 0);
    EXPECT_EQ(dba, stored);
    EXPECT_STREQ(h.slot[0].method_code, "KÄTE");
    EXPECT_TRUE(shown().empty());
}

TEST_F(TillAccess, FindProductByCodeElseEan)
{
    struct tuote_rec p = {};
    // One code is the beginning of the other, nine digits here and eight in the next product. A
    // lookup must tell them apart, and the key order of the two is used at the end of the test.
    std::strcpy(p.tuotekdi, "641000000");
    std::strcpy(p.EANkoodi, "6410000000013");
    ASSERT_EQ(engine::fillnew(tq5db::TUOTE_REC, &p, 1), 0);
    int32_t dba_a = 0;
    ASSERT_EQ(engine::crget(&dba_a, 1), 0);
    std::strcpy(p.tuotekdi, "64100000");
    std::strcpy(p.EANkoodi, "6410000000020");
    ASSERT_EQ(engine::fillnew(tq5db::TUOTE_REC, &p, 1), 0);
    int32_t dba_b = 0;
    ASSERT_EQ(engine::crget(&dba_b, 1), 0);
    // A code written by another tool over the whole width, without its NUL.
    std::memcpy(p.tuotekdi, "ABCDEFGHIJ", 10);
    std::strcpy(p.EANkoodi, "1");
    ASSERT_EQ(engine::fillnew(tq5db::TUOTE_REC, &p, 1), 0);
    // Loose goods without EAN codes: an empty text finds none of them.
    for (const char* code : {"IRTO1", "IRTO2"}) {
        std::memset(&p, 0, sizeof p);
        std::strcpy(p.tuotekdi, code);
        ASSERT_EQ(engine::fillnew(tq5db::TUOTE_REC, &p, 1), 0) << code;
    }

    struct Case {
        const char* code;
        int16_t status;
        const char* found;
    } cases[] = {
        {"641000000", 0, "641000000"},
        {"6410000000013", 0, "641000000"},
        {"64100000", 0, "64100000"},
        {"6410000000020", 0, "64100000"},
        {"6410000000099", engine::NOT_FOUND, ""},
        {"ABCDEFGHIJK", engine::NOT_FOUND, ""},  // longer than a code: never a cut match
        {"1", 0, "ABCDEFGHIJ"},
        {"IRTO2", 0, "IRTO2"},
        {"", engine::NOT_FOUND, ""},
    };
    for (const Case& c : cases) {
        struct tuote_rec out;
        // Filled with 'x' so that a miss must clear the record for the empty code expected below
        // to appear.
        std::memset(&out, 'x', sizeof out);
        int32_t dba = 5;
        EXPECT_EQ(dd_find_tuote_varastodb(c.code, &out, &dba, 1), c.status) << c.code;
        // The stored code "ABCDEFGHIJ" fills its field without a terminator, so the length is
        // bounded by the field's width.
        EXPECT_EQ(std::string(out.tuotekdi, strnlen(out.tuotekdi, sizeof out.tuotekdi)), c.found)
            << c.code;
        if (c.status != 0) {
            EXPECT_EQ(dba, 0);
        }
    }
    EXPECT_TRUE(shown().empty());

    // After a miss the key cursor stands where the code would be: the next
    // key is the first greater one ("64100000" < "641000000").
    struct tuote_rec out;
    int32_t dba = 0;
    // "6410000" sorts before both stored codes that begin with it. The first keynext gives
    // "64100000" and the second "641000000". The lookup by EAN that follows a missed code must not
    // disturb the cursor of the code key.
    ASSERT_EQ(dd_find_tuote_varastodb("6410000", &out, &dba, 1), engine::NOT_FOUND);
    ASSERT_EQ(engine::keynext(tq5db::TUOTEKDI, 1), 0);
    ASSERT_EQ(engine::crget(&dba, 1), 0);
    EXPECT_EQ(dba, dba_b);
    ASSERT_EQ(engine::keynext(tq5db::TUOTEKDI, 1), 0);
    ASSERT_EQ(engine::crget(&dba, 1), 0);
    EXPECT_EQ(dba, dba_a);
}

TEST_F(TillAccess, StockCountWriteChangesThatFieldOnly)
{
    struct tuote_rec p = {};
    std::strcpy(p.tuotekdi, "1001");
    std::strcpy(p.EANkoodi, "6410000000013");
    p.varasto_kpl = 2;
    p.changed_date = 19960301;
    p.changed_time = 1205;
    ASSERT_EQ(engine::fillnew(tq5db::TUOTE_REC, &p, 1), 0);

    struct tuote_rec found;
    int32_t dba = 0;
    ASSERT_EQ(dd_find_tuote_varastodb("1001", &found, &dba, 1), 0);
    // crread and crwrite act on a single field of the current record, so the product is made
    // current by its address first.
    ASSERT_EQ(engine::crset(&dba, 1), 0);
    int32_t stock = 0;
    ASSERT_EQ(engine::crread(tq5db::VARASTO_KPL, &stock, 1), 0);
    EXPECT_EQ(stock, 2);
    stock -= 3;  // may go negative
    ASSERT_EQ(engine::crwrite(tq5db::VARASTO_KPL, &stock, 1), 0);

    struct tuote_rec after;
    ASSERT_EQ(dd_find_tuote_varastodb("1001", &after, &dba, 1), 0);
    EXPECT_EQ(+after.varasto_kpl, -1);
    // The count went from 2 to -1. It is put back in this copy so that the comparison over the
    // whole record fails on any other changed byte, the date and time stamp included.
    after.varasto_kpl = p.varasto_kpl;
    EXPECT_EQ(std::memcmp(&after, &p, sizeof p), 0);  // stamp and the rest untouched
}

TEST_F(TillAccess, FindPaymentMethod)
{
    payment_method_rec m = {};
    std::strcpy(m.mtapakoodi, "KÄTE");
    std::strcpy(m.method_name, "Käteinen");
    m.copies = 1;
    m.order_no = 1;
    // Stored in database 2, which the lookup below uses without being told a number.
    ASSERT_EQ(engine::fillnew(tq7db::PAYMENT_METHOD_REC, &m, 2), 0);
    payment_method_rec out = {};
    EXPECT_EQ(dd_find_payment_method("KÄTE", &out), 0);
    EXPECT_STREQ(out.method_name, "Käteinen");
    EXPECT_EQ(dd_find_payment_method("PANK", &out), engine::NOT_FOUND);
    EXPECT_TRUE(shown().empty());
}

TEST_F(TillAccess, DayUpdateRecordsTheVoucherNumberAndItsLogLine)
{
    int32_t dba = open_day(19960305);
    day_log_switch = '1';
    // The buffer is emptied, so the opening data in the log line must come from the stored day and
    // not from something left in memory.
    std::memset(&day_buffer, 0, sizeof day_buffer);
    EXPECT_EQ(paiv_mpv(123), 0);
    EXPECT_EQ(+day_buffer.last_voucher, 123);
    mpv d = {};
    ASSERT_EQ(engine::crset(&dba, 0), 0);
    ASSERT_EQ(engine::recread(&d, 0), 0);
    EXPECT_EQ(+d.last_voucher, 123);
    std::ifstream in("pvm_rec.log");
    std::stringstream s;
    s << in.rdbuf();
    // The line carries the record as updated: float 50000, first voucher 1, last voucher 123. The
    // closing fields are still empty or zero because the day is open.
    EXPECT_EQ(s.str(), "19960305,\"0\",\"\",19960305,815,50000,1,0,0,123,\"0\"\n");
    EXPECT_TRUE(shown().empty());
}

TEST_F(TillAccess, UnknownRecordTypeHasNoSets)
{
    expect_window();
    // No record is current either, but the type is refused before any set is touched, so a single
    // window appears and no engine status.
    dd_setor_kassa1db(10005, 0);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, "TQ012: dd_setor_kassa1db tuntematon recnum 10005");
}

}  // namespace
