# Run by cpack after it installed the files of a package into its staging
# folder (CPACK_PRE_BUILD_SCRIPTS). For the .deb it turns the install
# layout into Debian's: the programs in /usr/games, the man pages gzipped,
# the copyright and changelog in /usr/share/doc/vantor. The archive (TGZ)
# keeps bin/ and share/ as `cmake --install` lays them out.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
if(NOT EXISTS "${root}/usr/bin/vantor-headless")
  message(FATAL_ERROR "deb-layout: no usr/bin/vantor-headless under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
file(RENAME "${root}/usr/bin" "${root}/usr/games")

# gzip -9n: no name or time stamp in the file, so the package is the same
# bytes every time.
find_program(GZIP gzip REQUIRED)
file(GLOB pages "${root}/usr/share/man/man6/*.6")
foreach(p ${pages})
  execute_process(COMMAND ${GZIP} -9nf "${p}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "deb-layout: gzip ${p} failed")
  endif()
endforeach()

set(doc "${root}/usr/share/doc/vantor")
file(MAKE_DIRECTORY "${doc}")
file(COPY "${CPACK_VANTOR_LINUX_DIR}/copyright" DESTINATION "${doc}")
file(COPY "${CPACK_VANTOR_LINUX_DIR}/changelog" DESTINATION "${doc}")
execute_process(COMMAND ${GZIP} -9nf "${doc}/changelog" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "deb-layout: gzip changelog failed")
endif()
# What dpkg installs is readable by everyone, whatever the umask of the
# build was.
file(GLOB_RECURSE all LIST_DIRECTORIES true "${root}/usr/*")
foreach(f ${all})
  if(IS_DIRECTORY "${f}" OR f MATCHES "/usr/games/")
    file(CHMOD "${f}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD "${f}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
