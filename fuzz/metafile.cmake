# The metafile player draws with Qt's painter, which the otherwise Qt-free fuzz build finds for
# this target alone by building the player's folder here.
if(NOT TARGET ss_metafile)
  add_subdirectory(${PROJECT_SOURCE_DIR}/src/players/picture/metafile
                   ${CMAKE_BINARY_DIR}/fuzz/metafile)
endif()
add_showsaver_fuzzer(metafile ${CMAKE_CURRENT_LIST_DIR}/MetafileFuzz.cpp ss_metafile ss_picture_core)
