/*
 * Wraps the key and each argument in kel::Text and passes them to keltr::tr, one overload per
 * argument count; the translation and the placeholder replacement happen there.
 */
#include "app/Tr.h"

#include "base/Translation.h"

namespace kelspende::ui {

std::string TR(const char* key, const std::string& arg0) {
    return keltr::tr(kel::Text(key), kel::Text(arg0));
}

std::string TR(const char* key, const std::string& arg0, const std::string& arg1) {
    return keltr::tr(kel::Text(key), kel::Text(arg0), kel::Text(arg1));
}

std::string TR(const char* key, const std::string& arg0, const std::string& arg1, const std::string& arg2) {
    return keltr::tr(kel::Text(key), kel::Text(arg0), kel::Text(arg1), kel::Text(arg2));
}

} // namespace kelspende::ui
