# Libraries of the browser build under the names the desktop build uses:
# zlib and libzip compiled to WebAssembly by scripts/web into
# VANTOR_WEB_DEPS, nlohmann-json from the system's headers alone, and no
# libpng (the page writes no PNG files).
set(VANTOR_WEB_DEPS "" CACHE PATH "Prefix of zlib and libzip built for the web")
if(NOT EXISTS ${VANTOR_WEB_DEPS}/lib/libzip.a)
  message(FATAL_ERROR "VANTOR_WEB_DEPS must name the web build of zlib and libzip (scripts/web makes it)")
endif()
add_library(PkgConfig::LIBZIP INTERFACE IMPORTED)
target_include_directories(PkgConfig::LIBZIP INTERFACE ${VANTOR_WEB_DEPS}/include)
target_link_libraries(PkgConfig::LIBZIP INTERFACE ${VANTOR_WEB_DEPS}/lib/libzip.a ${VANTOR_WEB_DEPS}/lib/libz.a)
add_library(PkgConfig::LIBPNG INTERFACE IMPORTED)
add_library(ZLIB::ZLIB INTERFACE IMPORTED)
target_include_directories(ZLIB::ZLIB INTERFACE ${VANTOR_WEB_DEPS}/include)
target_link_libraries(ZLIB::ZLIB INTERFACE ${VANTOR_WEB_DEPS}/lib/libz.a)

# The JSON headers without the rest of /usr/include.
find_path(NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT NLOHMANN_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found (nlohmann-json3-dev)")
endif()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK ${NLOHMANN_DIR}/nlohmann ${CMAKE_BINARY_DIR}/json-include/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/json-include)

# Vector instructions and bulk memory copies (every browser the page is
# for has both): without them the page's tick costs half as much again,
# large copies going out to JavaScript one by one. Neither changes a
# floating-point result: there is no fused multiply-add among them.
add_compile_options(-msimd128 -mbulk-memory)
add_link_options(-msimd128 -mbulk-memory)
