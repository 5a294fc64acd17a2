# `cmake --install`: the program and its libraries, its content, the desktop
# entry and the icon in the XDG icon theme folders. The program finds its
# content beside it at ../share/wildhaul/content (app/options.cpp).
get_property(wh_install_libs GLOBAL PROPERTY WH_ALL_LIBS)
install(TARGETS wildhaul ${wh_install_libs}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/wildhaul)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/wildhaul/content)
install(FILES ${PROJECT_SOURCE_DIR}/data/wildhaul.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/data/icons/${size}/wildhaul.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
