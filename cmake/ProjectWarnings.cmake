# bmi_add_warnings(DIR): our warnings on every target built in DIR and in the folders it adds
# that belong to this project. A library built from source beside ours (GoogleTest in a cross
# build) keeps its own flags, so our -Wpedantic does not judge code we do not maintain.
function(bmi_add_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${subdir} NORMALIZE ours)
    if(ours)
      bmi_add_warnings(${subdir})
    endif()
  endforeach()
endfunction()
