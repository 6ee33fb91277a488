/*
 * Reads the enumerator names of the first typedef enum block in a header into a list indexed by
 * position, and gives the name at an id.
 */
#include "protocol/id_names.h"

#include <cctype>
#include <string>
#include <vector>

#include "base/log.h"
#include "protocol/edition.h"
#include "plat.h"

namespace {

std::vector<std::string> g_id_names;
constexpr size_t k_header_max = 1 << 20; // the numbering headers are far smaller

} // namespace

bool app_id_names_load(const char *path)
{
    std::string text;
    // A failing read returns before the list is cleared, so earlier names stay; every later
    // failure leaves the list empty.
    if (plat_read_whole(path, k_header_max, &text) != 0) {
        log_print(LOG_ERROR, "Error reading file");
        return false;
    }
    size_t at = text.find("typedef enum");
    size_t open = at == std::string::npos ? at : text.find('{', at);
    size_t close = open == std::string::npos ? open : text.find('}', open);
    g_id_names.clear();
    if (close == std::string::npos) return false;
    std::vector<std::string> names;
    // Block and line comments are skipped; every other run of letters, digits and underscores
    // between the braces counts as one name.
    for (size_t i = open + 1; i < close;) {
        if (text.compare(i, 2, "/*") == 0) {
            size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? close : end + 2;
        } else if (text.compare(i, 2, "//") == 0) {
            size_t end = text.find('\n', i);
            i = end == std::string::npos ? close : end;
        } else if (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_') {
            size_t start = i;
            while (i < close && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
            names.push_back(text.substr(start, i - start));
        } else {
            ++i;
        }
    }
    // The count must equal the edition's id_name_count and the last name must be ID_M0_END, or
    // nothing is kept.
    if (names.size() != g_edition.id_name_count || names.back() != "ID_M0_END") return false;
    g_id_names = std::move(names);
    return true;
}

const char *app_id_name(uint16_t id) { return id < g_id_names.size() ? g_id_names[id].c_str() : "ID_UNDEF"; }
