# The notices of the third-party software this build carries, made from what
# it was built with (scripts/licence-notices): the Debian copyright files and
# licence texts of the sources its libraries were built from, and of the
# packages it takes files from (the icon font; on Windows mingw-w64's
# runtime). Included from src/, after the icon font is chosen.
#   licences/       LICENSE, THIRD-PARTY-NOTICES.md and a folder of texts per
#                   component: installed as the program's documentation on
#                   Linux, into the portable folder's licences/ on Windows
#   notices.txt     all of it as one text, packed into the program for
#                   Settings → Open-source licences
include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TAVURO_NOTICES_DIR ${CMAKE_BINARY_DIR}/licences)
set(TAVURO_NOTICES_TEXT ${CMAKE_CURRENT_BINARY_DIR}/licences/notices.txt)
# mpv's patches are shipped with its notice; one added builds libmpv again,
# and so leaves a new stamp.
file(GLOB TAVURO_MPV_PATCHES ${PROJECT_SOURCE_DIR}/scripts/patches/mpv/*.patch)
if(WIN32)
  set(TAVURO_WINDOWS_DEPS "" CACHE PATH "The tree of scripts/windows-deps the program is built against")
  if(NOT TAVURO_WINDOWS_DEPS)
    message(FATAL_ERROR "TAVURO_WINDOWS_DEPS names no tree: the licence notices are made from it (scripts/windows-build sets it)")
  endif()
  set(TAVURO_NOTICES_FROM windows --prefix ${TAVURO_WINDOWS_DEPS})
  # A component built again leaves a new stamp there.
  set(TAVURO_NOTICES_INPUTS ${TAVURO_WINDOWS_DEPS}/.stamps)
  set(TAVURO_NOTICES_DESTINATION ${CMAKE_INSTALL_BINDIR}/licences)
else()
  set(TAVURO_NOTICES_FROM linux)
  set(TAVURO_NOTICES_INPUTS)
  if(TAVURO_LIBMPV_FILES)
    list(APPEND TAVURO_NOTICES_FROM --carried ${TAVURO_LIBMPV_DIR})
    set(TAVURO_NOTICES_INPUTS ${TAVURO_LIBMPV_FILES} ${TAVURO_LIBMPV_DIR}/../.stamps)
  endif()
  set(TAVURO_NOTICES_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavuro-radio)
endif()
add_custom_command(
  OUTPUT ${TAVURO_NOTICES_DIR}/THIRD-PARTY-NOTICES.md ${TAVURO_NOTICES_TEXT}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/licence-notices ${TAVURO_NOTICES_FROM}
    ${TAVURO_NOTICES_DIR} --font ${TAVURO_ICON_FONT} --version ${PROJECT_VERSION} --combined ${TAVURO_NOTICES_TEXT}
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/licence-notices ${PROJECT_SOURCE_DIR}/LICENSE ${TAVURO_ICON_FONT}
    ${TAVURO_MPV_PATCHES} ${TAVURO_NOTICES_INPUTS}
  COMMENT "Making the licence notices"
  VERBATIM)
qt_add_resources(tavuro_core "tavuro_licences" PREFIX /Tavuro/licences BASE ${CMAKE_CURRENT_BINARY_DIR}/licences
  FILES ${TAVURO_NOTICES_TEXT})
install(DIRECTORY ${TAVURO_NOTICES_DIR}/ DESTINATION ${TAVURO_NOTICES_DESTINATION})
