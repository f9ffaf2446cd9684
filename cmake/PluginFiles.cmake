# The file names of the deliverable plug-ins (without ".qmx"). Every loader
# sorts the names it finds, so the two-digit prefix sets the button order: on
# the host's bar 操作手順, 受注情報, 工順作成, 計画立案, 基本情報, 実績入力,
# 各種グラフ, 各種帳票, データ退役, バージョン; inside the containers
# リソース, カレンダ, 稼動時間 / 負荷グラフ, 金額その１, 金額その２ / 受注一覧,
# 山積表, 工程表, 指示書, 金額その１, 金額その２. A container's members follow
# it only for reading's sake: each loader keeps the files of its own group.
set(MIRELO_PLUGIN_FILES
  10guide
  20orderentry
  30routemaker
  40planner
  50mastermenu 51resentry 52calentry 53hoursentry
  60actuals
  70graphmenu 71loadgraph 72resamtgraph 73ordamtgraph
  80reportmenu 81orderlistrep 82loadrep 83procrep 84instrrep 85resamtrep 86ordamtrep
  90retirer
  95aboutbox)

# mirelo_plugin_file(var deliverable): the file name of a deliverable plug-in,
# e.g. 40planner for planner; the target is named the same.
function(mirelo_plugin_file var deliverable)
  foreach(f IN LISTS MIRELO_PLUGIN_FILES)
    if(f MATCHES "^[0-9][0-9]${deliverable}$")
      set(${var} ${f} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${deliverable} is not a deliverable plug-in of cmake/PluginFiles.cmake")
endfunction()
