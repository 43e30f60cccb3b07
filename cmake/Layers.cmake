# How a layer shows its headers: through build/layers/<name>/, a folder that
# holds links to the layer's own source folder or files, at the place the
# game's includes name them ("game/GameManager.h"). A target has a layer's
# folder on its include path only when it links that layer.
set(LIFESIM_LAYERS_DIR ${CMAKE_BINARY_DIR}/layers)

function(lifesim_link source link)
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${link})
    file(CREATE_LINK ${source} ${link} SYMBOLIC)
  endif()
endfunction()

# Exposes a whole source folder, such as "game" or "app/core".
function(lifesim_expose target folder)
  string(REPLACE "/" "_" name ${folder})
  lifesim_link(${CMAKE_SOURCE_DIR}/${folder} ${LIFESIM_LAYERS_DIR}/${name}/${folder})
  target_include_directories(${target} PUBLIC ${LIFESIM_LAYERS_DIR}/${name})
endfunction()

# Exposes single headers of a folder, not the folders below it: the
# platform's interfaces are the files of platform/ itself, and each backend
# is a folder below it, a layer of its own.
function(lifesim_expose_files target name)
  file(REMOVE_RECURSE ${LIFESIM_LAYERS_DIR}/${name})
  foreach(header ${ARGN})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${header})
    lifesim_link(${header} ${LIFESIM_LAYERS_DIR}/${name}/${relative})
  endforeach()
  target_include_directories(${target} PUBLIC ${LIFESIM_LAYERS_DIR}/${name})
endfunction()

# A layer made of the .cpp files of one folder, exposing that folder, then
# linking what follows as target_link_libraries takes it.
function(lifesim_layer target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  lifesim_expose(${target} ${folder})
  target_link_libraries(${target} ${ARGN})
endfunction()
