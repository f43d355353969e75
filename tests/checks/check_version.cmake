# Fails where a document names a version other than VERSION, the one that
# debian/changelog gives the build and the packages: the package and tarball
# names in README.md and docs/, which must name at least one; and where the
# man pages that the build made from man/PAGE.in (in BUILD_DIR/man) do not
# carry the changelog's VERSION and DATE in their .Os and .Dd, or keep a
# placeholder the build did not fill.
#
# Expects VERSION, DATE, SOURCE_DIR and BUILD_DIR.
set(found "")
foreach(page piuid.1 getRasPiUid.3)
  set(made ${BUILD_DIR}/man/${page})
  if(NOT EXISTS ${made})
    list(APPEND found "${made}: not made")
    continue()
  endif()
  file(STRINGS ${made} os REGEX "^\\.Os ")
  file(STRINGS ${made} dd REGEX "^\\.Dd ")
  file(STRINGS ${made} unfilled REGEX "@[A-Za-z_]+@")
  if(NOT os STREQUAL ".Os piuid ${VERSION}" OR NOT dd STREQUAL ".Dd ${DATE}" OR unfilled)
    list(APPEND found "${made}: '${os}', '${dd}' ${unfilled}")
  endif()
endforeach()
file(GLOB documents RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/docs/*.md)
set(named_any NO)
foreach(document README.md ${documents})
  file(READ ${SOURCE_DIR}/${document} text)
  string(REGEX MATCHALL "piuid(-static|-dev)?[_-][0-9]+\\.[0-9]+\\.[0-9]+" names "${text}")
  foreach(name IN LISTS names)
    set(named_any YES)
    if(NOT name MATCHES "[_-]${VERSION}$")
      list(APPEND found "${document}: ${name}")
    endif()
  endforeach()
endforeach()
if(NOT named_any)
  list(APPEND found "README.md and docs/: name no package or tarball with its version")
endif()
if(found)
  list(JOIN found "\n" found)
  message(FATAL_ERROR "Not version ${VERSION} of ${DATE} in debian/changelog:\n${found}")
endif()
