// A small dictionary for the engine's own tests: every kind of key, a
// sorted set, system-owned sets, an owner-only set and two files.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/dict.h"

namespace testdb {

#pragma pack(push, 2)
struct day_rec {
    int32_t day;   // 0 unique
    char who[4];   // 1
    int32_t last;  // 2
    char reserved[6];
};
struct head_rec {
    int32_t number;  // 1000 unique
    int16_t kind;    // 1001
    char seller[3];  // 1002
    int32_t total;   // 1003
};
struct line_rec {
    char code[10];   // 2000
    char seller[3];  // 2001
    char name[31];   // 2002 duplicates
    int32_t qty;     // 2003
    int32_t amount;  // 2004 duplicates (signed)
};
struct total_rec {
    int32_t date;    // 3000 duplicates
    char seller[4];  // 3001
    int32_t sum;     // 3002
};                   // 3003: compound (seller, date) unique
struct prod_rec {
    char code[10];  // 4000 unique
    char ean[14];   // 4001 unique, an empty one left out
    char name[31];  // 4002 duplicates
    int16_t klass;  // 4003 duplicates (signed 16)
    int32_t stock;  // 4004
    char flag;      // 4005 char key, duplicates
};
#pragma pack(pop)
static_assert(sizeof(day_rec) == 18);
static_assert(sizeof(head_rec) == 14 && offsetof(head_rec, total) == 10);
static_assert(sizeof(line_rec) == 52);
static_assert(sizeof(total_rec) == 12);
static_assert(sizeof(prod_rec) == 64);

constexpr int32_t DAY = 10000, HEAD = 10001, LINE = 10002, TOTAL = 10003, PROD = 10004;
constexpr int32_t DAY_KEY = 0, HEAD_NUMBER = 1000, LINE_CODE = 2000, LINE_SELLER = 2001,
                  LINE_NAME = 2002, LINE_QTY = 2003, LINE_AMOUNT = 2004, TOTAL_DATE = 3000,
                  TOTAL_SUM = 3002, TOTAL_SELLER_DATE = 3003, PROD_CODE = 4000, PROD_EAN = 4001,
                  PROD_NAME = 4002, PROD_KLASS = 4003, PROD_STOCK = 4004, PROD_FLAG = 4005;
constexpr int32_t SYS_OPEN = 20001, SYS_CLOSED = 20002, DAY_HEAD = 20003, DAY_LINE = 20004,
                  HEAD_LINE = 20005, PROD_X = 20006;

const engine::Dictionary& dictionary();  // "testdb"

}  // namespace testdb
