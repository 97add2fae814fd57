# A room is one feature's folder inside a layer. Its .cpp files join the layer's library; USES names
# the rooms of the same layer that its files may include. The test LayoutKeepsItsRooms holds every
# include to these lists (tests/check-layout.cmake reads them from the rooms' CMakeLists.txt).
function(kestrava_room library)
  cmake_parse_arguments(PARSE_ARGV 1 room "" "" "USES")
  foreach(used ${room_USES})
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/../${used})
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: no room ${used} beside it")
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  target_sources(${library} PRIVATE ${sources})
endfunction()
