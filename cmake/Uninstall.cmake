# Removes every file the last "cmake --install" of this build directory
# installed, as listed in its install_manifest.txt. Run through the target
# "uninstall". Directories are left in place (other software may share
# them); a file that is already gone is reported and skipped.
if(NOT EXISTS "${VEL_INSTALL_MANIFEST}")
  message(FATAL_ERROR "nothing to uninstall: ${VEL_INSTALL_MANIFEST} does not exist "
                      "(run cmake --install first)")
endif()
file(STRINGS "${VEL_INSTALL_MANIFEST}" installed_files)
foreach(installed ${installed_files})
  if(EXISTS "${installed}" OR IS_SYMLINK "${installed}")
    message(STATUS "Removing ${installed}")
    file(REMOVE "${installed}")
  else()
    message(STATUS "Already gone: ${installed}")
  endif()
endforeach()
