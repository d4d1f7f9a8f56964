# `cpack -G DEB` in a build configured with CMAKE_INSTALL_PREFIX=/usr makes the Debian package
# (see `./tesmora package`). Its library dependencies come from dpkg-shlibdeps; the database
# driver and the platform plugins are loaded at run time, so they are named here.
set(CPACK_PACKAGE_NAME tesmora)
set(CPACK_PACKAGE_VENDOR Lunavell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "practice-test engine for certification exams")
# The long description, in lines a package manager shows unwrapped.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Tesmora asks the questions of a certification exam one at a time in study"
    "sessions, simulated and adaptive exams, flash cards and skills assessments."
    "It scores every answer, shows explanations, keeps a history per question and"
    "subject area, writes HTML reports and keeps notes per question. Seven kinds of"
    "questions are supported, from multiple choice to drag and drop, hot spots and"
    "web simulations. Five sample exams are included.")
set(TESMORA_PACKAGE_MAINTAINER "Tesmora maintainers <tesmora@lunavell.example>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${TESMORA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TESMORA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://lunavell.example/tesmora/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# One package cannot give a dependency to one of its files only: the browser engine that the
# web-simulation plugin links is a dependency of the whole package, found like the others.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
include(CPack)
