# Lays out the data the game reads relative to its working directory:
#   cmake -DSRC=<source dir> -DDEST=<folder of the program> -P stage.cmake
# Packs, images and fonts are refreshed every time; a level state file is only
# written where none exists, so a player's position survives rebuilds and reinstalls.
if(NOT SRC OR NOT DEST)
  message(FATAL_ERROR "stage.cmake needs -DSRC and -DDEST")
endif()

file(MAKE_DIRECTORY ${DEST}/games ${DEST}/images ${DEST}/fonts)

if(EXISTS ${SRC}/data/images)
  file(COPY ${SRC}/data/images/ DESTINATION ${DEST}/images)
endif()

foreach(level 0 1 2 3)
  set(pack ${SRC}/data/games/gameRAF${level})
  if(EXISTS ${pack})
    file(COPY ${pack} DESTINATION ${DEST}/games)
  endif()
  # The shipped state of a pack is next index 0 and its record count.
  set(state ${SRC}/data/games/gameState${level})
  if(EXISTS ${state} AND NOT EXISTS ${DEST}/games/gameState${level})
    file(COPY ${state} DESTINATION ${DEST}/games)
  endif()
endforeach()

# The brush-style font for Fiendish games ships as fonts/Japanese.ttf.
set(JAPANESE_FONT_CANDIDATES
  /usr/share/fonts/truetype/aoyagi-kouzan-t/AoyagiKouzanT.ttf)
foreach(font ${JAPANESE_FONT_CANDIDATES})
  if(EXISTS ${font})
    configure_file(${font} ${DEST}/fonts/Japanese.ttf COPYONLY)
    break()
  endif()
endforeach()
