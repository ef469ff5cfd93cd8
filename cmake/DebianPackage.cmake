# `cpack -G DEB` in the build folder (scripts/package.sh): kelvaro_<version>_amd64.deb
# from the install layout, its library dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kelvaro developers")
set(CPACK_PACKAGE_CONTACT "${KELVARO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "remove the fisheye effect from photographs")
set(CPACK_PACKAGE_DESCRIPTION
    "Kelvaro straightens photographs taken through a fisheye lens. Load a JPG
or TIFF, pick the lens and camera (or let the photo's EXIF data choose
them), shape the correction in a live preview and save the result at full
resolution, one photo at a time or a whole folder in a batch. kelvaro-cli
does the same without a window, for whole shoots on one machine or many.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://kelvaro.example.org)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Started by name for the metadata copy and the lens names; no library links it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS libimage-exiftool-perl)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
