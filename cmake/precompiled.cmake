# Precompiled Qt headers (-DVELMORA_PCH=ON): the headers nearly every source of the editor's
# library and of the tests includes, parsed once per target instead of once per source. The
# test programs share one precompiled header, made by velmora_testpch with their flags.
option(VELMORA_PCH "Precompile the common Qt headers of the editor's library and the tests" OFF)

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
