# Run by CPack between installing into its staging folder and packing it:
# what Debian asks of a package beyond the install tree. Manual pages are
# compressed (gzip -9n, no name or time stamp, so the result is reproducible),
# and /usr/share/doc/tavolet gets the copyright file and the changelog.
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(GLOB_RECURSE pages LIST_DIRECTORIES false "${usr}/share/man/*.[1-9]")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(doc "${usr}/share/doc/tavolet")
file(MAKE_DIRECTORY "${doc}")
file(COPY "${CPACK_TAVOLET_PACKAGING_DIR}/copyright" DESTINATION "${doc}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND gzip -9nc "${CPACK_TAVOLET_PACKAGING_DIR}/changelog" OUTPUT_FILE "${doc}/changelog.gz"
  COMMAND_ERROR_IS_FATAL ANY)
