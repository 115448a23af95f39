find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
find_path(RAPIDJSON_INCLUDE_DIR rapidjson/document.h REQUIRED)
find_package(glm CONFIG REQUIRED)
# The fast JSON reader behind engine::ParseJson (engine/core/Json.cpp only).
find_package(simdjson CONFIG REQUIRED)

add_library(plumvale_rapidjson INTERFACE)
target_include_directories(plumvale_rapidjson SYSTEM INTERFACE ${RAPIDJSON_INCLUDE_DIR})
# Full-precision parsing is always on (see engine/core/Json.h); std::string support for convenience.
target_compile_definitions(plumvale_rapidjson INTERFACE RAPIDJSON_HAS_STDSTRING=1)
