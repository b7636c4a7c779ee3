// The donation wizard's translated texts: the English source texts (the lookup keys) and one column of
// translations per interface language. Constant program data; nothing is loaded at run time.
#pragma once

#include "base/Translation.h"

namespace kelspendetexte {

inline constexpr int kKeyCount = 62;
inline constexpr int kLanguageCount = 24;

// The English source texts, UTF-8, sorted by byte value; a key's position is its row in every column.
extern const char* const keys[kKeyCount];

// One column per interface language, in the order of the language codes (bg, cs, da, de, el, en, es, et, fi,
// fr, ga, hr, hu, it, lt, lv, mt, nl, pl, pt, ro, sk, sl, sv). English (index 5) is all empty: it shows the
// keys.
extern const char* const* const texts[kLanguageCount];

// What the wizard registers with keltr::addTable: the keys and the columns above.
extern const keltr::Table table;

extern const char* const texts_bg[kKeyCount];
extern const char* const texts_cs[kKeyCount];
extern const char* const texts_da[kKeyCount];
extern const char* const texts_de[kKeyCount];
extern const char* const texts_el[kKeyCount];
extern const char* const texts_en[kKeyCount];
extern const char* const texts_es[kKeyCount];
extern const char* const texts_et[kKeyCount];
extern const char* const texts_fi[kKeyCount];
extern const char* const texts_fr[kKeyCount];
extern const char* const texts_ga[kKeyCount];
extern const char* const texts_hr[kKeyCount];
extern const char* const texts_hu[kKeyCount];
extern const char* const texts_it[kKeyCount];
extern const char* const texts_lt[kKeyCount];
extern const char* const texts_lv[kKeyCount];
extern const char* const texts_mt[kKeyCount];
extern const char* const texts_nl[kKeyCount];
extern const char* const texts_pl[kKeyCount];
extern const char* const texts_pt[kKeyCount];
extern const char* const texts_ro[kKeyCount];
extern const char* const texts_sk[kKeyCount];
extern const char* const texts_sl[kKeyCount];
extern const char* const texts_sv[kKeyCount];

} // namespace kelspendetexte
