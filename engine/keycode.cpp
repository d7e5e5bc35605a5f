// Key values as byte strings whose memcmp order (shorter first on a common
// prefix, as SQLite orders BLOBs) is the key order: text by unsigned bytes up
// to the NUL, integers by signed value (big-endian, sign bit flipped).
#include <cstring>

#include "engine/internal.h"

namespace engine::detail {
namespace {

// pad: text parts of compound keys and sort prefixes keep their full width
// (NULs after the text) so that the next part starts at a fixed place.
size_t encode_part(const FieldDef& f, const uint8_t* src, uint8_t* out, bool pad)
{
    switch (f.type) {
    case FieldType::Text: {
        size_t n = strnlen(reinterpret_cast<const char*>(src), f.width);
        std::memcpy(out, src, n);
        if (!pad)
            return n;
        std::memset(out + n, 0, f.width - n);
        return f.width;
    }
    case FieldType::Char: out[0] = src[0]; return 1;
    case FieldType::Int16: {
        int16_t v;
        std::memcpy(&v, src, 2);
        uint16_t u = static_cast<uint16_t>(static_cast<uint16_t>(v) ^ 0x8000u);
        out[0] = static_cast<uint8_t>(u >> 8);
        out[1] = static_cast<uint8_t>(u);
        return 2;
    }
    case FieldType::Int32: {
        int32_t v;
        std::memcpy(&v, src, 4);
        uint32_t u = static_cast<uint32_t>(v) ^ 0x80000000u;
        out[0] = static_cast<uint8_t>(u >> 24);
        out[1] = static_cast<uint8_t>(u >> 16);
        out[2] = static_cast<uint8_t>(u >> 8);
        out[3] = static_cast<uint8_t>(u);
        return 4;
    }
    }
    return 0;
}

}  // namespace

size_t encode_key_from_record(const KeyInfo& k, const uint8_t* rec, uint8_t* out)
{
    if (!k.compound)
        return encode_part(*k.parts[0], rec + k.parts[0]->offset, out, false);
    size_t n = 0;
    for (const FieldDef* p : k.parts)
        n += encode_part(*p, rec + p->offset, out + n, true);
    return n;
}

size_t encode_key_from_value(const KeyInfo& k, const uint8_t* value, uint8_t* out)
{
    if (!k.compound)
        return encode_part(*k.parts[0], value, out, false);
    size_t n = 0, at = 0;
    for (const FieldDef* p : k.parts) {
        n += encode_part(*p, value + at, out + n, true);
        at += p->width;
    }
    return n;
}

size_t encode_sort_prefix(const SetInfo& s, const uint8_t* rec, uint8_t* out)
{
    size_t n = 0;
    for (const FieldDef* p : s.sort)
        n += encode_part(*p, rec + p->offset, out + n, true);
    return n;
}

}  // namespace engine::detail
