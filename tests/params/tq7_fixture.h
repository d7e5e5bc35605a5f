// A fresh shop directory with an empty tq7db and the program's data files,
// the headless kit with the program's forms loaded, and a record of what
// the message line showed during each pause.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/choice.h"
#include "common/views.h"
#include "engine/admin.h"
#include "engine/db.h"
#include "kit/backend_headless.h"
#include "kit/dlb.h"
#include "kit/form.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/memfile.h"
#include "kit/window.h"
#include "params/tq7.h"
#include "databases/tq7db.h"
#include "tests/support/scratch_dir.h"

namespace tq7test {

// The headless grid, noting the message line at every pause (the editors'
// outcome shows for 2 seconds and is then hidden).
class PauseRecorder : public kit::HeadlessBackend {
 public:
    PauseRecorder() : HeadlessBackend(25, 80) {}
    void sleep(int hundredths) override
    {
        messages.push_back(kit::message_text());
        HeadlessBackend::sleep(hundredths);
    }
    std::vector<std::string> messages;
};

inline const char* const STORED = "Tiedot päivitetty tietokantaan...";
inline const char* const NOT_STORED = "Tietoja ei päivitetty tietokantaan...";

class Tq7 : public ::testing::Test {
 protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(scratch_.make("tq7_test"));
        ASSERT_NO_FATAL_FAILURE(scratch_.enter());
        dir_ = scratch_.path();
        setenv("DBFPATH", dir_.c_str(), 1);
        for (const char* f : {"tq7.dlb", "tq70.hlp", "tq70.cho"})
            std::filesystem::copy_file(std::filesystem::path(TQ_DATA_DIR) / f, dir_ / f);
        ASSERT_EQ(register_tq7db(), 0);
        ASSERT_EQ(engine::create_database("tq7db", nullptr), 0);

        kit::test::start_headless(25, 80, set_type_alignment);
        auto rec = std::make_unique<PauseRecorder>();
        pauses_ = rec.get();
        kit::set_backend(std::move(rec));
        views_init();
        kit::test::throw_on_terminate();
        kit::test::set_now(19960305, 101500);

        tq7 = tq7_state{};
        tq7.choices = load_choice_file("tq70.cho");
        ASSERT_NE(tq7.choices, nullptr);
        kit::Library* lib = kit::open_library("tq7.dlb");
        ASSERT_NE(lib, nullptr) << kit::library_error();
        const char* what = "";
        int err = load_tq7_objects(lib, &what);
        kit::close_library(lib);
        ASSERT_EQ(err, 0) << what << ": " << kit::library_error();
        open_param_db();
    }

    void TearDown() override
    {
        engine::close();
        free_tq7_objects();
        kit::mf_free(tq7.choices);
        tq7.choices = nullptr;
        kit::test::stop();
        unsetenv("DBFPATH");
    }

    // What the message line showed at the pauses so far.
    const std::vector<std::string>& pauses() const { return pauses_->messages; }
    std::string last_pause() const
    {
        return pauses_->messages.empty() ? "" : pauses_->messages.back();
    }

    // ---- records

    static void add_seller(const char* code, const char* name)
    {
        myyja_r r{};
        std::strcpy(r.seller_code, code);
        std::strcpy(r.seller_name, name);
        ASSERT_EQ(engine::fillnew(tq7db::MYYJA_R, &r, 0), 0);
    }

    static void add_method(const char* code, const char* name, const char* group,
                           int32_t min_amount = 0, int16_t order_no = 0)
    {
        payment_method_rec r{};
        std::strcpy(r.mtapakoodi, code);
        std::strcpy(r.method_name, name);
        std::strcpy(r.group_code, group);
        r.min_amount = min_amount;
        r.order_no = order_no;
        ASSERT_EQ(engine::fillnew(tq7db::PAYMENT_METHOD_REC, &r, 0), 0);
    }

    struct seller {
        std::string code, name;
        engine::DbAddr dba;
        bool operator==(const seller&) const = default;
    };
    // The records of database 0 in the order of key, with their addresses.
    template <class Rec>
    static std::vector<std::pair<Rec, engine::DbAddr>> records_by(int32_t key)
    {
        std::vector<std::pair<Rec, engine::DbAddr>> out;
        for (int16_t st = engine::keyfirst(key, 0); st == 0; st = engine::keynext(key, 0)) {
            Rec r{};
            engine::recread(&r, 0);
            engine::DbAddr a = 0;
            engine::crget(&a, 0);
            out.push_back({r, a});
        }
        return out;
    }

    static std::vector<seller> sellers()
    {
        std::vector<seller> out;
        for (const auto& [r, a] : records_by<myyja_r>(tq7db::SELLER_CODE))
            out.push_back({r.seller_code, r.seller_name, a});
        return out;
    }

    // Methods in code order, with their addresses.
    static std::vector<std::pair<payment_method_rec, engine::DbAddr>> methods()
    {
        return records_by<payment_method_rec>(tq7db::MTAPAKOODI);
    }

    static bool find_method(const char* code, payment_method_rec* out = nullptr,
                            engine::DbAddr* dba = nullptr)
    {
        char key[5] = {};
        std::memcpy(key, code, strnlen(code, 4));
        if (engine::keyfind(tq7db::MTAPAKOODI, key, 0) != 0)
            return false;
        payment_method_rec r{};
        engine::recread(&r, 0);
        if (out)
            *out = r;
        if (dba)
            engine::crget(dba, 0);
        return true;
    }

    // The text of the error window at the next key wait, into *out.
    static void note_error(std::string* out)
    {
        kit::test::at_wait([out] { *out = kit::error_text(); });
    }

    PauseRecorder* pauses_ = nullptr;
    ScratchDir scratch_;  // left, and removed, after TearDown
    std::filesystem::path dir_;
};

// Keys of a typed text followed by a key.
inline void type_then(const char* cp437, int key)
{
    kit::test::type(cp437);
    kit::test::key(key);
}

}  // namespace tq7test
