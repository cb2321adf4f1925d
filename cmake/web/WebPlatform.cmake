# The web build's libraries (included by CMakeLists.txt when the compiler is emscripten's).
# It defines the same targets the desktop finds on the system, so the build list stays one:
#  - the C libraries come from GLOOPERY_WEB_LIBS, the folder scripts/web/deps.sh builds from
#    Debian's source packages (linked by their full paths: emscripten's own ports are frozen);
#  - the header-only libraries come from Debian's include folders, through a folder of links
#    to each one (never the whole system include folder, whose C headers are not the web's);
#  - no libcurl: a browser has no mail transport (see the web sources of engine/src/platform).
set(GLOOPERY_WEB_LIBS "" CACHE PATH "The web build's C libraries (made by scripts/web/deps.sh)")
if(NOT EXISTS "${GLOOPERY_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "GLOOPERY_WEB_LIBS does not hold the web libraries: build with scripts/web.sh")
endif()

set(web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(REMOVE_RECURSE "${web_headers}")
file(MAKE_DIRECTORY "${web_headers}")
foreach(dir glm nlohmann toml++ fmt CLI stb)
  if(NOT IS_DIRECTORY "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} not found: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
endforeach()
set(STB_INCLUDE_DIR "${web_headers}/stb")

# Every object is built for threads (shared memory) and exceptions. The exceptions are
# emscripten's JavaScript-assisted ones: with threads, this emscripten's WebAssembly
# exceptions (-fwasm-exceptions) are never caught in Chromium.
set(GLOOPERY_WEB_FLAGS -pthread -fexceptions)
add_compile_options(${GLOOPERY_WEB_FLAGS})
# The coroutine library under experimental/ (below) is the one this emscripten has; clang asks
# to drop lambda captures of constants that g++ wants kept.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unused-lambda-capture)
add_link_options(${GLOOPERY_WEB_FLAGS})

function(gloopery_web_library name)  # target, then the library files and include folders
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;DEFINES;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM arg_LIBS PREPEND "${GLOOPERY_WEB_LIBS}/lib/")
  set_target_properties(${name} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${arg_LIBS};${arg_LINK}"
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

set(web_inc "${GLOOPERY_WEB_LIBS}/include")
gloopery_web_library(PkgConfig::SDL2 LIBS libSDL2.a INCLUDES "${web_inc}/SDL2" DEFINES SDL_MAIN_HANDLED)
gloopery_web_library(PkgConfig::SDL2_TTF LIBS libSDL2_ttf.a libfreetype.a libz.a INCLUDES "${web_inc}/SDL2")
gloopery_web_library(PkgConfig::SDL2_MIXER LIBS libSDL2_mixer.a INCLUDES "${web_inc}/SDL2")
gloopery_web_library(PkgConfig::GLES)  # WebGL 2 through emscripten's GL library (link options below)
gloopery_web_library(PkgConfig::LIBPNG LIBS libpng16.a libz.a INCLUDES "${web_inc}")
gloopery_web_library(JPEG::JPEG LIBS libjpeg.a INCLUDES "${web_inc}")
gloopery_web_library(SQLite::SQLite3 LIBS libsqlite3.a INCLUDES "${web_inc}")
gloopery_web_library(PkgConfig::TOMLPP INCLUDES "${web_headers}")
gloopery_web_library(glm::glm INCLUDES "${web_headers}")
gloopery_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_headers}")
gloopery_web_library(fmt::fmt INCLUDES "${web_headers}" DEFINES FMT_HEADER_ONLY)
gloopery_web_library(CLI11::CLI11 INCLUDES "${web_headers}")
gloopery_web_library(Threads::Threads)
gloopery_web_library(CURL::libcurl)

# The font: only the letters the game can show travel with the page (scripts/web/font.sh made
# it); the runtime reads it from the page's preloaded files.
set(GLOOPERY_WEB_FONT "" CACHE FILEPATH "The web build's font (a subset of the desktop's)")
set(GLOOPERY_FONT "/gloopery/font.ttf")

# The game as a page: gloopery.js (the loader), .wasm, .worker.js (threads), .data (the font)
# and the page's own files from app/web, all in the build folder's page/.
function(gloopery_web_app target)
  set(page "${CMAKE_BINARY_DIR}/page")
  set(font "${CMAKE_BINARY_DIR}/web-font/font.ttf")
  find_program(GLOOPERY_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  find_file(GLOOPERY_WEB_FONT_SOURCE wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  # The letters come from the string table, the name rules and every source's literals.
  file(GLOB_RECURSE font_letters CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h
       ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/scenes/*.cpp
       ${CMAKE_SOURCE_DIR}/scenes/*.h ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/*.h)
  add_custom_command(OUTPUT "${font}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/web-font"
    COMMAND ${GLOOPERY_DEBIAN_PYTHON} "${CMAKE_SOURCE_DIR}/scripts/web/font_subset.py" "${CMAKE_SOURCE_DIR}"
            "${GLOOPERY_WEB_FONT_SOURCE}" "${font}"
    DEPENDS "${CMAKE_SOURCE_DIR}/scripts/web/font_subset.py" "${CMAKE_SOURCE_DIR}/assets/lang.txt" ${font_letters}
    COMMENT "The web font: the letters the game can show"
    VERBATIM)
  add_custom_target(${target}_font DEPENDS "${font}")
  add_dependencies(${target} ${target}_font)

  file(GLOB page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/app/web/*")
  list(FILTER page_files EXCLUDE REGEX "/pre\\.js$")
  foreach(file ${page_files})
    get_filename_component(name "${file}" NAME)
    configure_file("${file}" "${page}/${name}" COPYONLY)
  endforeach()

  file(WRITE "${CMAKE_BINARY_DIR}/web-sdl-js-functions.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${page}")
  # The page's side of platform services that need more than a line of JavaScript.
  set(web_libraries "${CMAKE_SOURCE_DIR}/engine/src/platform/web/WebGallery.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/app/web/pre.js" "${font}"
               ${web_libraries})
  foreach(library ${web_libraries})
    target_link_options(${target} PRIVATE "--js-library=${library}")
  endforeach()
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    # Every thread the main thread joins must have its worker ready: the picture art's
    # workers (up to 16, one a core), the store, the picture worker and the mail worker.
    "-sPTHREAD_POOL_SIZE=Math.min(navigator.hardwareConcurrency||4,16)+4"
    # SDL's browser sound resumes the page's audio once a touch or key allows it (a list in a
    # file: the build's shell would read its names' $ signs).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-sdl-js-functions.json"
    # The page's answers (a photo taken, a picture chosen) call back into the game.
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    --profiling-funcs
    -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "--pre-js=${CMAKE_SOURCE_DIR}/app/web/pre.js"
    "--preload-file=${font}@/gloopery/font.ttf")
endfunction()
