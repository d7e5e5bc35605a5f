// Handlers of the sale rows' region and the payment rows of tq10_fm. The
// payment checks (coverage, minimum amount, received, change) come with the
// payments; until then their handlers accept what is typed.
#pragma once

namespace kit {
struct Form;
struct Field;
}

int BF_myynti_sr(kit::Form* form);
int EF_myynti_sr(kit::Form* form);

int BS_mtapa_sr(kit::Form* form);
int ES_mtapa_sr(kit::Form* form);
int ER_mtapa_sr(kit::Form* form);
int BF_mtapa(kit::Form* form);
int EF_mtapa(kit::Form* form);
int BF_mtapamk(kit::Form* form);
int VAL_mtapamk(char* text, kit::Field* field, kit::Form* form);
int EF_mtapamk(kit::Form* form);
int BF_saatumk(kit::Form* form);
int VAL_saatumk(char* text, kit::Field* field, kit::Form* form);
int EF_saatumk(kit::Form* form);
