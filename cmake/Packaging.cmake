# The Debian package, made by `cpack -G DEB` from the install rules (tools/make_deb.sh wraps it).
# The library dependencies come from dpkg-shlibdeps; what the program opens at run time without
# linking to it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME merivant)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Merivant developers")
set(CPACK_PACKAGE_CONTACT "The Merivant developers <info@merivant.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "astrological charts, planetary forces and reports")
# Lines of at most 80 columns, as dpkg shows them; "." separates paragraphs.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Merivant is a desktop astrology program. For a chart (a name, a local\n"
  "date and time and a place) it computes the positions of the bodies, the\n"
  "angles and the Placidus houses, the aspects and the sect, and scores the\n"
  "strength of each planet, its planetary forces.\n"
  ".\n"
  "Its main window draws the chart wheel and animates it through time;\n"
  "places come from tables of countries and their populated places with\n"
  "their time zones; charts are saved and loaded again, and the forces and\n"
  "natal reports are previewed, printed and exported to PDF or text. The\n"
  "interface speaks Spanish, Catalan, French and English.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://merivant.org/")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Liberation fonts are embedded in the PDFs and are the windows' default face; Qt's own
# dialogs read their translations from qt6-translations-l10n; the SQLite storage opens
# SQLCipher (libsqlcipher0) on its first connection, the print service libcups (libcups2) on
# its first call.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n, libsqlcipher0, libcups2")
# Links, the web map and the PDF opened after an export go through xdg-open; without it a box
# gives the address or the file to open by hand.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed with DESTDIR and the prefix /usr, so the menu entry's Exec names /usr/bin/merivant.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/" "/\\\\.git/")
include(CPack)
