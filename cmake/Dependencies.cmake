# Imported targets for the Debian packages the project builds on.
find_package(PkgConfig REQUIRED)

find_path(STORM_INCLUDE_DIR StormLib.h REQUIRED)
find_library(STORM_LIBRARY NAMES storm REQUIRED)
add_library(vellum::storm INTERFACE IMPORTED)
target_include_directories(vellum::storm INTERFACE ${STORM_INCLUDE_DIR})
target_link_libraries(vellum::storm INTERFACE ${STORM_LIBRARY})

find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY NAMES tinyxml REQUIRED)
add_library(vellum::tinyxml INTERFACE IMPORTED)
target_include_directories(vellum::tinyxml INTERFACE ${TINYXML_INCLUDE_DIR})
target_compile_definitions(vellum::tinyxml INTERFACE TIXML_USE_STL)
target_link_libraries(vellum::tinyxml INTERFACE ${TINYXML_LIBRARY})

# The model library writes OBJ, FBX and COLLADA through assimp's exporters
# and glTF through tinygltf (Debian builds it as a shared library).
find_package(assimp REQUIRED)
add_library(vellum::assimp INTERFACE IMPORTED)
target_link_libraries(vellum::assimp INTERFACE assimp::assimp)
find_package(TinyGLTF REQUIRED)
add_library(vellum::tinygltf INTERFACE IMPORTED)
target_link_libraries(vellum::tinygltf INTERFACE TinyGLTF::TinyGLTF)

find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
if(VELLUM_FIXTURES)
  # The fixtures encode DXT textures with it; the programs never need it.
  find_path(SQUISH_INCLUDE_DIR squish.h REQUIRED)
  find_library(SQUISH_LIBRARY NAMES squish REQUIRED)
  add_library(vellum::squish INTERFACE IMPORTED)
  target_include_directories(vellum::squish INTERFACE ${SQUISH_INCLUDE_DIR})
  target_link_libraries(vellum::squish INTERFACE ${SQUISH_LIBRARY})
endif()

# The renderer: GL functions through libepoxy (GLX in a window, EGL
# headless), vectors and matrices from glm.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_package(glm REQUIRED)

pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)

# `vellum mount`: an archive as a read-only folder through FUSE 3.
pkg_check_modules(FUSE3 REQUIRED IMPORTED_TARGET fuse3)

# The BLP loader module of gdk-pixbuf, its loader folder and the program
# that writes the loaders.cache (the tests make one for the built module).
pkg_check_modules(GDK_PIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)
pkg_get_variable(VELLUM_PIXBUF_MODULE_DIR gdk-pixbuf-2.0 gdk_pixbuf_moduledir)
pkg_get_variable(VELLUM_PIXBUF_QUERY_LOADERS gdk-pixbuf-2.0 gdk_pixbuf_query_loaders)

if(VELLUM_GUI)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS gl core base adv)
  # An imported target rather than wxWidgets_USE_FILE, so the core never sees wx headers.
  add_library(vellum::wx INTERFACE IMPORTED)
  target_include_directories(vellum::wx INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(vellum::wx INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(vellum::wx INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(vellum::wx INTERFACE ${wxWidgets_LIBRARIES})
endif()

if(VELLUM_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
