# vellum_add_library: builds Figurant, Tincture and Warbler the same way.
#
#   vellum_add_library(NAME
#       SOURCES files...            the library's code
#       PUBLIC_CLASSES classes...   the classes the shared library exports
#       [DEPENDS targets...]        what the code needs to build and link
#       [BINDING files...]          code only the shared library holds
#       [BINDING_DEPENDS targets...] what that code needs (other libraries of ours))
#
# gives
#   - <name>_objects, an OBJECT library of SOURCES built with hidden
#     visibility, whose include path is the public folder include/ and the
#     library's own folder: the tests and fuzzers link it to reach the
#     internals;
#   - NAME (alias NAME::NAME), the SHARED library of those objects and
#     BINDING, with VERSION and SOVERSION; it exports only PUBLIC_CLASSES
#     (their members, type information and virtual tables, checked by the
#     library_exports test) and offers only include/ to its users;
#   - install rules for the library, its public headers (include/NAME/) and a
#     package configuration, so an outside program says find_package(NAME)
#     and links NAME::NAME.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VELLUM_LIBRARY_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

function(vellum_add_library name)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC_CLASSES;DEPENDS;BINDING;BINDING_DEPENDS" ${ARGN})
  string(TOLOWER ${name} lower)
  set(objects ${lower}_objects)
  set(public ${CMAKE_CURRENT_SOURCE_DIR}/include)

  add_library(${objects} OBJECT ${L_SOURCES})
  target_include_directories(${objects} PUBLIC ${public} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${objects} PUBLIC ${L_DEPENDS})
  set_target_properties(${objects} PROPERTIES
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON
      POSITION_INDEPENDENT_CODE ON)

  # Hidden visibility keeps our own internals out of the dynamic symbol
  # table; the version script also keeps out the instantiations of standard
  # templates, which would otherwise be exported as weak symbols.
  set(patterns "")
  foreach(class ${L_PUBLIC_CLASSES})
    string(APPEND patterns "      ${class}::*;\n"
                           "      \"typeinfo for ${class}\";\n"
                           "      \"typeinfo name for ${class}\";\n"
                           "      \"vtable for ${class}\";\n")
  endforeach()
  set(VELLUM_EXPORT_PATTERNS "${patterns}")
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  configure_file(${VELLUM_LIBRARY_CMAKE_DIR}/LibraryExports.map.in ${map} @ONLY)

  add_library(${name} SHARED ${L_BINDING})
  add_library(${name}::${name} ALIAS ${name})
  target_link_libraries(${name} PRIVATE ${objects} ${L_BINDING_DEPENDS})
  target_include_directories(${name} PUBLIC
      $<BUILD_INTERFACE:${public}>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/${name}>)
  target_link_options(${name} PRIVATE -Wl,--version-script=${map})
  set_target_properties(${name} PROPERTIES
      VERSION ${PROJECT_VERSION}
      SOVERSION ${PROJECT_VERSION_MAJOR}
      LINK_DEPENDS ${map}
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON
      # Beside the other libraries of ours it needs, wherever it is installed.
      INSTALL_RPATH "$ORIGIN"
      VELLUM_PUBLIC_CLASSES "${L_PUBLIC_CLASSES}")
  set_property(GLOBAL APPEND PROPERTY VELLUM_LIBRARIES ${name})

  set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${name})
  install(TARGETS ${name} EXPORT ${name}Targets
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(DIRECTORY ${public}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${name})
  install(EXPORT ${name}Targets NAMESPACE ${name}:: DESTINATION ${package_dir})

  # Other libraries of ours it links are found beside it.
  set(VELLUM_PACKAGE ${name})
  set(VELLUM_PACKAGE_DEPENDENCIES "")
  foreach(dependency ${L_BINDING_DEPENDS})
    get_property(ours GLOBAL PROPERTY VELLUM_LIBRARIES)
    if(dependency IN_LIST ours)
      list(APPEND VELLUM_PACKAGE_DEPENDENCIES ${dependency})
    endif()
  endforeach()
  configure_package_config_file(${VELLUM_LIBRARY_CMAKE_DIR}/LibraryConfig.cmake.in
      ${CMAKE_CURRENT_BINARY_DIR}/${name}Config.cmake
      INSTALL_DESTINATION ${package_dir})
  write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/${name}ConfigVersion.cmake
      VERSION ${PROJECT_VERSION}
      COMPATIBILITY SameMajorVersion)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}Config.cmake ${CMAKE_CURRENT_BINARY_DIR}/${name}ConfigVersion.cmake
      DESTINATION ${package_dir})
endfunction()
