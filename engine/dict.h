// Database dictionaries: record types, fields, keys, sets and files of one
// database, described in C++ from the packed record structs so that the code
// and the dictionary cannot disagree.
//
// A dictionary author writes, next to the record structs:
//
//   #pragma pack(push, 2)
//   struct kl_rec { char kl_mtapa[5]; char group_code[8]; char method_name[27];
//                   int32_t kl_amount, kl_count; };
//   #pragma pack(pop)
//   static_assert(sizeof(kl_rec) == 48);
//
//   inline constexpr engine::FieldDef kl_fields[] = {
//     ENGINE_FIELD(1000, kl_rec, kl_mtapa,    Text,  Unique),
//     ENGINE_FIELD(1001, kl_rec, group_code,  Text,  Duplicates),
//     ENGINE_FIELD(1002, kl_rec, method_name, Text,  None),
//     ENGINE_FIELD(1003, kl_rec, kl_amount,   Int32, None),
//     ENGINE_FIELD(1004, kl_rec, kl_count,    Int32, None),
//   };
//   inline constexpr engine::RecordDef tqX_records[] = {
//     ENGINE_RECORD(10001, "kl", kl_rec, kl_fields),
//   };
//   inline constexpr int32_t tqX_file0[] = {10001};
//   inline constexpr int32_t tqX_file1[] = {1000, 1001};
//   inline constexpr engine::FileDef tqX_files[] = {
//     {0, "tmp_fdata", engine::FileKind::Data, tqX_file0},
//     {1, "tmp_fkey",  engine::FileKind::Keys, tqX_file1},
//   };
//   inline constexpr engine::Dictionary tqXdb_dictionary = {"tqXdb", tqX_records, {}, tqX_files};
//
// and the program registers it once before opening:
//   engine::register_dictionary(tqXdb_dictionary);
//
// Compound keys (several fields in one key, the value laid out as the parts
// one after another with their widths, packed):
//   inline constexpr int32_t st_key_parts[] = {2001, 2000};   // seller_code, then total_date
//   inline constexpr engine::CompoundKeyDef st_keys[] = {{2010, "seller_day", st_key_parts, engine::KeyKind::Unique}};
//   ENGINE_RECORD_K(10002, "seller_total_rec", seller_total_rec, st_fields, st_keys)
//
// Sets:
//   inline constexpr int32_t tuo_only[] = {10002};
//   inline constexpr int32_t tuo_sort[] = {2002, 2000};        // seller_code, product_code
//   inline constexpr engine::SetDef tq1_sets[] = {
//     {20001, "sys_pvm_2", engine::SYSTEM, mpv_only},                          // insertion order
//     {20004, "PVM_TUO",   10000, tuo_only, engine::SetOrder::Sorted, tuo_sort}, // sorted, then insertion
//   };
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

// How a field is stored. Text: a NUL-terminated char array (may fill its
// whole width without a NUL); Char: one byte; Int16/Int32: little-endian
// signed integers as the struct holds them.
enum class FieldType : uint8_t { Text, Char, Int16, Int32 };

enum class KeyKind : uint8_t {
    None,        // not a key
    Unique,      // fillnew/recwrite/crwrite refuse a value that another record has (status 3)
    Duplicates,  // equal values allowed; they follow each other in insertion (address) order
    // A text field that may be left empty: a value is unique as with Unique,
    // an empty text is none and has no key entry (any number of records may
    // be without one; keyfind of an empty text finds none, walks pass them by).
    UniqueNonEmpty,
};

struct FieldDef {
    int32_t number;  // record index n: n * 1000 + k, k in offset order
    const char* name;
    uint32_t offset;
    uint32_t width;
    FieldType type;
    KeyKind key;
};

// A key made of several fields of one record. Its number follows the data
// fields of the record (e.g. 2010 after 2000..2009). A search value is the
// parts laid out one after another, each with its field width (packed).
// Parts order part by part: text parts by bytes up to their NUL, numbers by
// signed value.
struct CompoundKeyDef {
    int32_t number;
    const char* name;
    std::span<const int32_t> parts;  // field numbers of the same record
    KeyKind key;                     // Unique or Duplicates
};

struct RecordDef {
    int32_t type;  // 10000 + n
    const char* name;
    uint32_t size;  // sizeof the packed struct
    std::span<const FieldDef> fields;
    std::span<const CompoundKeyDef> compound_keys = {};
};

// Owner of a system-owned set (sys_pvm_2 style): usable without setor.
inline constexpr int32_t SYSTEM = 0;

enum class SetOrder : uint8_t {
    Last,    // connect appends the member last
    Sorted,  // ascending by sort_fields (of the member), insertion order among equals
};

struct SetDef {
    int32_t number;  // 20000 + n
    const char* name;
    int32_t owner;                     // owning record type, or SYSTEM
    std::span<const int32_t> members;  // member record types (may be empty: an owner-only set)
    SetOrder order = SetOrder::Last;
    std::span<const int32_t> sort_fields = {};  // field numbers, every member type must have them
};

// Files for initfile: a data file holds records of the listed types, a key
// file the entries of the listed key fields.
enum class FileKind : uint8_t { Data, Keys };

struct FileDef {
    int16_t number;
    const char* name;
    FileKind kind;
    std::span<const int32_t> items;  // record types (Data) or key field numbers (Keys)
};

struct Dictionary {
    const char* name;  // database name, e.g. "tq1db"
    std::span<const RecordDef> records;
    std::span<const SetDef> sets = {};
    std::span<const FileDef> files = {};
};

}  // namespace engine

// One field of a packed struct; the name is the member's spelling.
#define ENGINE_FIELD(number, Struct, member, Type, Key) \
    ENGINE_FIELD_N(number, #member, Struct, member, Type, Key)

// Same with an explicit name (for members such as slot[1].code).
#define ENGINE_FIELD_N(number, fname, Struct, member, Type, Key)                  \
    ::engine::FieldDef                                                            \
    {                                                                             \
        (number), (fname), static_cast<uint32_t>(offsetof(Struct, member)),       \
            static_cast<uint32_t>(sizeof(static_cast<Struct*>(nullptr)->member)), \
            ::engine::FieldType::Type, ::engine::KeyKind::Key                     \
    }

#define ENGINE_RECORD(type, rname, Struct, fields)                           \
    ::engine::RecordDef                                                      \
    {                                                                        \
        (type), (rname), static_cast<uint32_t>(sizeof(Struct)), (fields), {} \
    }

#define ENGINE_RECORD_K(type, rname, Struct, fields, compounds)                       \
    ::engine::RecordDef                                                               \
    {                                                                                 \
        (type), (rname), static_cast<uint32_t>(sizeof(Struct)), (fields), (compounds) \
    }
