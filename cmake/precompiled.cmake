# Precompiled Qt headers for the editor's library (-DVELMORA_PCH=ON): the Qt headers nearly every
# source of it includes, parsed once instead of once per source. Off by default: GCC writes a
# different .gch at each build, so after a clean build every source that uses it misses ccache.
# Measured on velmora_app (2 cores, load about 6): without a cache, 52 s of CPU with the
# precompiled header against 92 s without; a clean build over a warm ccache, 48 s with it (all
# misses) against 1.5 s without (all hits). Worth it only where no warm ccache is at hand; then
# also set CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime.
option(VELMORA_PCH "Precompile the common Qt headers of the editor's library" OFF)

set(VELMORA_PCH_HEADERS
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QPointer>
  <QtCore/QTimer> <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo>
  <QtGui/QPainter> <QtGui/QAction>
  <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QLabel> <QtWidgets/QPushButton>
  <QtWidgets/QLineEdit> <QtWidgets/QMessageBox> <QtWidgets/QMenu> <QtWidgets/QLayout>)

# Gives target the precompiled Qt headers, when they are on.
function(velmora_precompile target)
  if(VELMORA_PCH)
    target_precompile_headers(${target} PRIVATE ${VELMORA_PCH_HEADERS})
  endif()
endfunction()
