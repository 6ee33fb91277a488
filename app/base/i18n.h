// UI text translation: English texts in the code, looked up per language.
#pragma once

struct i18n_phrase_t {
    const char *key;  // English text exactly as the code passes it
    const char *text; // UTF-8 translation, same placeholders in the same order
};

struct i18n_lang_t {
    const char *locale;           // "en", "zh-cn"
    const i18n_phrase_t *phrases; // ended by a null key; null for none
};

// Null-terminated language lists; the first language is the default.
extern const i18n_lang_t *const i18n_pack_24ch[];
extern const i18n_lang_t *const i18n_pack_32ch[];

// Installs pack and makes its first language current; -1 when pack is
// null or empty.
int i18n_init(const i18n_lang_t *const *pack);
// Makes the language named exactly name current; -1 and no change when
// there is none.
int i18n_set_locale(const char *name);
// Locale of the current language, null before i18n_init.
const char *i18n_locale(void);
// The translation of key, or key itself when there is none.
const char *i18n_get_text(const char *key);
