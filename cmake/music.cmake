# The music: each score under data/music becomes DIR/NAME.ogg, rendered with FluidSynth and
# a General MIDI soundfont (its intermediate files in WORK), and made again only when its
# score, the compiler or the soundfont changes. The desktop and the web build play the same
# pieces.
#   kivaro_music(ROOT DIR WORK FILES_VAR) sets FILES_VAR to the list of .ogg files (empty,
#   with a warning, where a tool is missing).
find_package(Python3 COMPONENTS Interpreter)
find_program(FLUIDSYNTH fluidsynth)
find_program(SOX sox)
set(KIVARO_SOUNDFONT /usr/share/sounds/sf2/TimGM6mb.sf2 CACHE FILEPATH "General MIDI soundfont for the music")

function(kivaro_music root dir work files_var)
  file(GLOB scores CONFIGURE_DEPENDS ${root}/data/music/*.score)
  set(files)
  if(Python3_Interpreter_FOUND AND FLUIDSYNTH AND SOX AND EXISTS "${KIVARO_SOUNDFONT}")
    foreach(score ${scores})
      get_filename_component(piece ${score} NAME_WE)
      set(ogg ${dir}/${piece}.ogg)
      add_custom_command(OUTPUT ${ogg}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir} ${work}
        COMMAND ${Python3_EXECUTABLE} ${root}/tools/music/score.py ${score}
                --ogg ${ogg} --soundfont ${KIVARO_SOUNDFONT} --work ${work}
        DEPENDS ${score} ${root}/tools/music/score.py ${KIVARO_SOUNDFONT}
        COMMENT "Rendering the music ${piece}"
        VERBATIM)
      list(APPEND files ${ogg})
    endforeach()
  else()
    message(WARNING "No music: it needs python3, fluidsynth, sox and ${KIVARO_SOUNDFONT} (scripts/deps.sh installs them)")
  endif()
  set(${files_var} ${files} PARENT_SCOPE)
endfunction()
