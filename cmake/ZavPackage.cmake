# The Debian package (scripts/package.sh runs cpack). Its dependencies are
# those dpkg-shlibdeps finds for the libraries the program links, plus the
# Qt database drivers it loads as plug-ins.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zavora)
set(CPACK_PACKAGE_VENDOR ORX)
set(CPACK_PACKAGE_CONTACT ORX)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "integrated quality, safety and environment management system")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Zavora runs an organisation's integrated management system (ISO 9001,\n\
45001, 14001, 31000): registers, dashboards, e-mail notices and spreadsheet\n\
reports on one database shared by several staff, an embedded SQLite file or\n\
a PostgreSQL server.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql")
# Documents are converted and reports opened with LibreOffice when present.
# The PDF copies need only the parts without a screen; a desk's full suite
# serves as well, so neither replaces the other.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "libreoffice-writer-nogui | libreoffice-writer, libreoffice-calc-nogui | libreoffice-calc, libreoffice-impress-nogui | libreoffice-impress")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/data/debian/preinst ${PROJECT_SOURCE_DIR}/data/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The package's install step keeps the installation's configuration in
# /etc (data/debian/postinst); the program looks for it among the shared
# data folders, where this link points at it.
install(CODE [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}/usr/share/ORX/Zavora")
    file(CREATE_LINK ../../../../etc/ORX/Zavora/Zavora.conf "$ENV{DESTDIR}/usr/share/ORX/Zavora/Zavora.conf" SYMBOLIC)
  endif()
]])
