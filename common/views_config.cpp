// The kit's Finnish texts, the attribute table, the data-type alignment and
// the national settings.
#include "common/views.h"

#include "common/dbfunc.h"
#include "engine/db.h"
#include "kit/config.h"
#include "kit/picture.h"
#include "kit/screen.h"
#include "kit/window.h"

#include <cstring>

namespace {

// The position in the array is the text number, so an entry added or removed in the middle shifts
// all later ones. The last entry consists of two literals that the language joins; a comma between
// them would make two texts. Keep the %d and %s style placeholders in number and order when
// rewording.
const char* const general_texts[kit::GENERAL_TEXT_COUNT] = {
    "",
    "Keskusmuisti ei riitä ohjelman suorittamiseen\n",
    "Ei ohjeita saatavilla",
    "am",
    "pm",
    "Paina <ENTER> tai <ESC> poistuaksesi ohjeistuksesta",
    "Kohdistimen ohjausnäppäimillä voit selata ohjetekstiä",
    "Tahdotko lopettaa käsittelyn ja TALLENTAA tiedot [k/e] ?",
    "Tahdotko KESKEYTTÄÄ käsittelyn ja jättää tiedot tallettamatta [k/e] ?",
    "Kursorilla selaus, <ENTER> valinta ja <ESC> keskeytys",
    "*DATA HELP",
    "*SCROLL HELP",
    "*MENU HELP",
    "Pääte on liian pieni: ohjelma tarvitsee vähintään %d x %d merkkiä, nyt %d x %d.\n",
    "Näyttöä ei voi avata (TERM=",
    "Pääte on liian pieni: ohjelma tarvitsee vähintään %d x %d merkkiä, nyt %d x %d. Suurenna "
    "pääteikkunaa; ohjelma jatkaa, kun koko riittää. Näppäimiä ei sillä välin oteta vastaan.",
};

// Also numbered by position. The blank at the end of some entries belongs to the text and should
// survive rewording.
const char* const validation_texts[kit::VALIDATION_TEXT_COUNT] = {
    "Virhekoodia ei löydy",
    "Vastauksen tulee olla ",
    "Virheellinen päiväys -- anna päiväys muodossa ",
    "Virheellinen kellonaika -- anna kellonaika muodossa ",
    "Et voi antaa useita exponenttimerkkejä (E)",
    "Et voi antaa useita desimaalimerkkejä",
    "Et voi antaa useita etumerkkejä",
    "Tiedon tulee täyttää koko kenttä",
    "Tieto ei saa sisältää välilyöntejä",
    "Valintalista ei käytössä",
    "Tieto ei saa olla desimaaliluku",
    "Tieto ei saa olla exponenttiluku",
    "Tiedon arvo liian suuri -- ei voi käsitellä",
    "Tiedon arvo liian suuri tai liian pieni",
    "Desimaalimerkkiä ei voi käyttää exponenttiluvussa",
    "Suojattu kenttä -- ylläpito kielletty",
    "Kentälle on annettava jokin arvo",
    "Etumerkki sijoitettava luvun alkuun",
    "Antamaasi tietoa ei voi tallentaa. Poista desimaalit.",
    "Antamaasi tietoa ei voi tallentaa. Poista numeroita.",
    "Ei löydy",
    "Ainakin yksi merkki on annettava",
    "On jo olemassa",
};

// Monochrome and colour attribute of numbers 0..26; the rest are 0.
const kit::AttrPair attribute_table[27] = {
    {0x07, 0x07}, {0x07, 0x17}, {0x70, 0x71}, {0x0f, 0x1f}, {0x8f, 0x84}, {0x0f, 0x71},
    {0x70, 0x04}, {0x0f, 0x1f}, {0x0f, 0x13}, {0x70, 0x30}, {0x07, 0x70}, {0x0f, 0x13},
    {0x70, 0x30}, {0x07, 0x70}, {0x70, 0x30}, {0x0f, 0x20}, {0x70, 0x02}, {0x70, 0x71},
    {0x00, 0x11}, {0x70, 0x07}, {0x07, 0x17}, {0x07, 0x07}, {0x70, 0x70}, {0x07, 0x07},
    {0x70, 0x4f}, {0x0f, 0x74}, {0x07, 0x17},
};

// Char Text Short UShort Long ULong Float Double DateNum YesNo TimeNum
const unsigned char type_alignment[kit::TYPE_COUNT] = {1, 1, 2, 2, 2, 2, 2, 2, 2, 1, 2};

}  // namespace

// Fills the kit's configuration from the tables above, entry by entry and in the same order. Each
// array is sized by the kit's own count, so the loops stay inside both sides.
void set_type_alignment()
{
    kit::Config& c = kit::config();
    // One byte for each data type, in the order given above the table.
    std::memcpy(c.type_alignment, type_alignment, sizeof type_alignment);
    for (int i = 0; i < kit::GENERAL_TEXT_COUNT; ++i)
        c.general_texts[i] = general_texts[i];
    for (int i = 0; i < kit::VALIDATION_TEXT_COUNT; ++i)
        c.validation_texts[i] = validation_texts[i];
    // The 27 must follow the size of attribute_table. Numbers from 27 upwards are explicitly set
    // to zero, so no earlier attribute remains there.
    for (int i = 0; i < kit::ATTR_COUNT; ++i)
        c.attrs[i] = i < 27 ? attribute_table[i] : kit::AttrPair{0, 0};
}

void views_init()
{
    // long_to_date and date_to_long fall back to this picture when they are called with a null
    // one.
    kit::set_date_picture("DD.MM.YYYY");
    kit::set_time_picture("HH:MM");
    // Together these two make 123456 penni read 1.234,56 when a picture asks for grouping.
    kit::set_decimal_char(',');
    kit::set_thousands_char('.');
    kit::set_fill_char('*');
    // The same letters appear as [k/e] in the questions of general_texts; change both together.
    kit::set_yes_no_letters('k', 'e');
    kit::set_tab_width(9);
    kit::Config& c = kit::config();
    // The same width as in the call above; the two values need to stay equal.
    c.tab_width = 9;
    // The 6 covers five characters and the closing NUL. The first four equal the fill, decimal,
    // yes and no characters set above.
    std::memcpy(c.mf_chars, "*,kec", 6);
    // Computed from the current screen size, so the kit must already be running. The page viewer
    // keeps its window clear of these two rows.
    kit::message_place(kit::screen_rows() - 2, 0, 1, kit::screen_cols());
    // Database errors reach dd_dberr from this point on.
    engine::set_error_callback(dd_dberr);
}
