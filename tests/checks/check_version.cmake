# Fails where a document names a version other than VERSION, the one that
# debian/changelog gives the build and the packages: the man pages'
# .Os line and the package and tarball names in the README, which must name
# at least one.
#
# Expects VERSION and SOURCE_DIR.
set(found "")
foreach(page man/piuid.1 man/getRasPiUid.3)
  file(STRINGS ${SOURCE_DIR}/${page} os REGEX "^\\.Os ")
  if(NOT os STREQUAL ".Os piuid ${VERSION}")
    list(APPEND found "${page}: '${os}'")
  endif()
endforeach()
file(READ ${SOURCE_DIR}/README.md readme)
string(REGEX MATCHALL "piuid(-static|-dev)?[_-][0-9]+\\.[0-9]+\\.[0-9]+" names "${readme}")
if(NOT names)
  list(APPEND found "README.md: names no package or tarball with its version")
endif()
foreach(name IN LISTS names)
  if(NOT name MATCHES "[_-]${VERSION}$")
    list(APPEND found "README.md: ${name}")
  endif()
endforeach()
if(found)
  list(JOIN found "\n" found)
  message(FATAL_ERROR "Not version ${VERSION} of debian/changelog:\n${found}")
endif()
