// Layout descriptors: what a form's data buffer looks like, written next to
// the buffer's struct, so that a library form that names a member that is not
// there, or of another type or size, fails when it is loaded.
//
//   TQ_LAYOUT(payment_row, TQ_TEXT(method), TQ_LONG(amount));
//   TQ_LAYOUT(sale_form_data, TQ_TEXT(seller_code), ..., TQ_ROWS(payments, payment_row));
//
// defines `payment_row_layout` and `sale_form_data_layout`.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kit {

// The kit's data types, in the kit's own order (the alignment values of the
// configuration callback are given in this order).
enum class Type : unsigned char {
    Char,
    Text,
    Short,
    UShort,
    Long,
    ULong,
    Float,
    Double,
    DateNum,
    YesNo,
    TimeNum
};
constexpr int k_type_count = 11;
const char* type_name(Type t);

// Alignment that the kit demands of a member of each type (default 1).
void set_type_alignment(Type t, int alignment);
int type_alignment(Type t);

struct Layout;

struct Member {
    const char* name;
    size_t offset;
    Type type;
    size_t size;         // bytes of one element
    size_t count;        // rows for TQ_ROWS, else 1
    size_t stride;       // bytes of one row for TQ_ROWS, else 0
    const Layout* rows;  // row layout for TQ_ROWS, else null
};

struct Layout {
    const char* name;
    size_t size;
    const Member* members;
    size_t count;
};

const Member* layout_find(const Layout* layout, const char* name);

namespace detail {
template <class M, Type T>
constexpr Type member_type()
{
    using E = std::remove_cv_t<std::remove_all_extents_t<M>>;
    if constexpr (T == Type::Text) {
        static_assert(std::is_array_v<M> && sizeof(E) == 1, "TQ_TEXT needs a char array");
    } else if constexpr (T == Type::Char || T == Type::YesNo) {
        static_assert(sizeof(M) == 1, "a one-byte member is needed");
    } else if constexpr (T == Type::Short || T == Type::UShort) {
        static_assert(std::is_integral_v<M> && sizeof(M) == 2, "a 16-bit integer is needed");
    } else if constexpr (T == Type::Long || T == Type::ULong || T == Type::DateNum ||
                         T == Type::TimeNum) {
        static_assert(std::is_integral_v<M> && sizeof(M) == 4, "a 32-bit integer is needed");
    } else if constexpr (T == Type::Float) {
        static_assert(std::is_same_v<M, float>, "a float is needed");
    } else if constexpr (T == Type::Double) {
        static_assert(std::is_same_v<M, double>, "a double is needed");
    }
    return T;
}
template <class M, class R>
constexpr size_t rows_of()
{
    static_assert(std::is_array_v<M> && std::is_same_v<std::remove_extent_t<M>, R>,
                  "TQ_ROWS needs an array of the row struct");
    return sizeof(M) / sizeof(R);
}
}  // namespace detail

}  // namespace kit

#define TQ_LAYOUT(S, ...)                                            \
    struct S##_layout_def {                                          \
        using tq_S = S;                                              \
        static inline const ::kit::Member members[] = {__VA_ARGS__}; \
    };                                                               \
    inline const ::kit::Layout S##_layout                            \
    {                                                                \
#S, sizeof(S), S##_layout_def::members,                      \
            sizeof(S##_layout_def::members) / sizeof(::kit::Member)  \
    }

#define TQ_MEMBER_(m, T)                                                                          \
    ::kit::Member                                                                                 \
    {                                                                                             \
#m, offsetof(tq_S, m), ::kit::detail::member_type < decltype(tq_S::m), ::kit::Type::T>(), \
            sizeof(tq_S::m), 1, 0, nullptr                                                        \
    }

#define TQ_CHAR(m) TQ_MEMBER_(m, Char)
#define TQ_TEXT(m) TQ_MEMBER_(m, Text)
#define TQ_SHORT(m) TQ_MEMBER_(m, Short)
#define TQ_USHORT(m) TQ_MEMBER_(m, UShort)
#define TQ_LONG(m) TQ_MEMBER_(m, Long)
#define TQ_ULONG(m) TQ_MEMBER_(m, ULong)
#define TQ_FLOAT(m) TQ_MEMBER_(m, Float)
#define TQ_DOUBLE(m) TQ_MEMBER_(m, Double)
#define TQ_DATENUM(m) TQ_MEMBER_(m, DateNum)
#define TQ_YESNO(m) TQ_MEMBER_(m, YesNo)
#define TQ_TIMENUM(m) TQ_MEMBER_(m, TimeNum)
// An array of row structs that a scrolling region runs over.
#define TQ_ROWS(m, R)                                                                \
    ::kit::Member                                                                    \
    {                                                                                \
#m, offsetof(tq_S, m), ::kit::Type::Text, sizeof(R),                         \
            ::kit::detail::rows_of < decltype(tq_S::m), R>(), sizeof(R), &R##_layout \
    }
