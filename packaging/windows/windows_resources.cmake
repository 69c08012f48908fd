# Windows only: every program gets a version resource (product name, version,
# description) and the icon, through MinGW's windres (CMake's RC language).
#
# The .ico is made at build time from packaging/icons/*.png with icotool (Debian's
# icoutils, installed by scripts/windows.sh), so the PNGs stay the icon's one source.
# The 256 px image is stored as PNG inside the .ico, as Windows expects for that size.
enable_language(RC)
find_program(HB362_ICOTOOL icotool REQUIRED)

set(HB362_ICO ${CMAKE_BINARY_DIR}/packaging/windows/hb362.ico)
set(hb362_icon_pngs)
foreach(size 16 24 32 48 64 128)
    list(APPEND hb362_icon_pngs ${PROJECT_SOURCE_DIR}/packaging/icons/hb362-${size}.png)
endforeach()
set(hb362_icon_large ${PROJECT_SOURCE_DIR}/packaging/icons/hb362-256.png)
add_custom_command(
    OUTPUT ${HB362_ICO}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/windows
    COMMAND ${HB362_ICOTOOL} -c -o ${HB362_ICO} ${hb362_icon_pngs} -r ${hb362_icon_large}
    DEPENDS ${hb362_icon_pngs} ${hb362_icon_large}
    COMMENT "Making hb362.ico"
    VERBATIM)
add_custom_target(hb362_icon DEPENDS ${HB362_ICO})

# The FILEVERSION numbers: major, minor, patch, tweak (missing ones are 0).
set(HB362_RC_VERSION_COMMAS)
foreach(part MAJOR MINOR PATCH TWEAK)
    set(n ${PROJECT_VERSION_${part}})
    if(n STREQUAL "")
        set(n 0)
    endif()
    list(APPEND HB362_RC_VERSION_COMMAS ${n})
endforeach()
string(REPLACE ";" "," HB362_RC_VERSION_COMMAS "${HB362_RC_VERSION_COMMAS}")

# Gives TARGET (a program) the version resource with DESCRIPTION and the icon.
function(hb362_windows_resources target description)
    set(HB362_RC_NAME ${target})
    set(HB362_RC_FILE ${target}.exe)
    set(HB362_RC_DESCRIPTION "${description}")
    set(HB362_RC_ICON ${HB362_ICO})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${HB362_ICO})
    add_dependencies(${target} hb362_icon)
endfunction()
