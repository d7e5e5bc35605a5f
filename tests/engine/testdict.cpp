/*
 * Describes the testdb records to the engine as constant tables, built up from fields to records,
 * sets and files, which dict then gathers under one name. The tables refer to each other by
 * number, so a number changed here must still agree with the constants in the header.
 */
#include "tests/engine/testdict.h"

namespace testdb {
namespace {

// Field numbers go by the thousand: record 10000 has 0 to 999, record 10001 starts at 1000, and so
// on. Registration refuses a field 1000 in record 10000.
constexpr engine::FieldDef day_fields[] = {
    ENGINE_FIELD(0, day_rec, day, Int32, Unique),
    ENGINE_FIELD(1, day_rec, who, Text, None),
    ENGINE_FIELD(2, day_rec, last, Int32, None),
};
constexpr engine::FieldDef head_fields[] = {
    ENGINE_FIELD(1000, head_rec, number, Int32, Unique),
    ENGINE_FIELD(1001, head_rec, kind, Int16, None),
    ENGINE_FIELD(1002, head_rec, seller, Text, None),
    ENGINE_FIELD(1003, head_rec, total, Int32, None),
};
constexpr engine::FieldDef line_fields[] = {
    ENGINE_FIELD(2000, line_rec, code, Text, None),
    ENGINE_FIELD(2001, line_rec, seller, Text, None),
    ENGINE_FIELD(2002, line_rec, name, Text, Duplicates),
    ENGINE_FIELD(2003, line_rec, qty, Int32, None),
    ENGINE_FIELD(2004, line_rec, amount, Int32, Duplicates),
};
constexpr engine::FieldDef total_fields[] = {
    ENGINE_FIELD(3000, total_rec, date, Int32, Duplicates),
    ENGINE_FIELD(3001, total_rec, seller, Text, None),
    ENGINE_FIELD(3002, total_rec, sum, Int32, None),
};
// These are field numbers, not positions: seller leads and date follows, the reverse of their
// order in the record.
constexpr int32_t total_key_parts[] = {3001, 3000};
constexpr engine::CompoundKeyDef total_keys[] = {
    {3003, "seller_date", total_key_parts, engine::KeyKind::Unique},
};
// Products without an EAN can be many, since key 4001 takes no entry for an empty text. Changing a
// key's kind changes the fingerprint that stored databases are checked against.
constexpr engine::FieldDef prod_fields[] = {
    ENGINE_FIELD(4000, prod_rec, code, Text, Unique),
    ENGINE_FIELD(4001, prod_rec, ean, Text, UniqueNonEmpty),
    ENGINE_FIELD(4002, prod_rec, name, Text, Duplicates),
    ENGINE_FIELD(4003, prod_rec, klass, Int16, Duplicates),
    ENGINE_FIELD(4004, prod_rec, stock, Int32, None),
    ENGINE_FIELD(4005, prod_rec, flag, Char, Duplicates),
};
constexpr engine::RecordDef records[] = {
    ENGINE_RECORD(DAY, "day", day_rec, day_fields),
    ENGINE_RECORD(HEAD, "head", head_rec, head_fields),
    ENGINE_RECORD(LINE, "line", line_rec, line_fields),
    ENGINE_RECORD_K(TOTAL, "total", total_rec, total_fields, total_keys),
    ENGINE_RECORD(PROD, "prod", prod_rec, prod_fields),
};
constexpr int32_t days[] = {DAY};
constexpr int32_t heads[] = {HEAD};
constexpr int32_t lines[] = {LINE};
constexpr int32_t line_order[] = {LINE_SELLER, LINE_CODE};
// A line can hang from both a day and a head, but only DAY_LINE sorts it, by seller and then code.
constexpr engine::SetDef sets[] = {
    {SYS_OPEN, "sys_open", engine::SYSTEM, days},
    {SYS_CLOSED, "sys_closed", engine::SYSTEM, days},
    {DAY_HEAD, "DAY_HEAD", DAY, heads},
    {DAY_LINE, "DAY_LINE", DAY, lines, engine::SetOrder::Sorted, line_order},
    {HEAD_LINE, "HEAD_LINE", HEAD, lines},
    {PROD_X, "PROD_X", PROD, {}},
};
constexpr int32_t file0[] = {TOTAL};
constexpr int32_t file1[] = {TOTAL_DATE, TOTAL_SELLER_DATE};
constexpr engine::FileDef files[] = {
    {0, "t_data", engine::FileKind::Data, file0},
    {1, "t_keys", engine::FileKind::Keys, file1},
};
constexpr engine::Dictionary dict = {"testdb", records, sets, files};

}  // namespace

// The same object comes back each time, so tests can compare addresses.
const engine::Dictionary& dictionary()
{
    return dict;
}

}  // namespace testdb
