#!/usr/bin/env bash
# tsan.sh: builds the tests that run threads (the link's receive thread, the
# serial reader, the scene worker, simulated consoles, the whole program) with
# ThreadSanitizer in build-tsan/ and runs their suites. Fails on any reported
# race.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${TSAN_BUILD_DIR:-$root/build-tsan}
cmake -S "$root" -B "$dir" -DUI_TSAN=ON -DCMAKE_BUILD_TYPE=Debug -DUI_BENCH=OFF -DUI_TEST_ONE_EDITION=ON \
  -DUI_WERROR="${UI_WERROR:-OFF}" >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target test_protocol_SELVAN20E test_platform test_shell_SELVAN20E \
  test_views_SELVAN20E test_e2e_SELVAN20E test_run_path console-sim
export TSAN_OPTIONS=${TSAN_OPTIONS:-second_deadlock_stack=1}
export UI_TEST_EDITION=SELVAN20E
failed=()
suite() {
  local bin=$dir/tests/$1 filter=$2
  echo "tsan: $(basename "$bin") $filter"
  "$bin" --gtest_filter="$filter" --gtest_brief=1 || failed+=("$(basename "$bin")")
}
suite protocol/test_protocol_SELVAN20E 'Fifo.*:Ring.*:LinkSim.*:SerialLinkTest.*'
suite platform/test_platform 'SerialTest.*:PlatThread.*:PlatSem.*:SceneDialogTest.*'
suite shell/test_shell_SELVAN20E 'SceneImportSlot.*:Discover.*:DeviceList.*:Supervision.*'
suite views/test_views_SELVAN20E 'EditInputTest.*:DialogTest.*:SettingTest.VersionPage*:MuteGroupPage.*:PhantomGroupPage.*:PhonesPage.*:RecordPage.*:MonitorPage.*:NetworkPage.*:SignalPage.*'
# The scene page's file dialogs hand over on worker threads.
suite views/test_views_SELVAN20E 'SetSceneTest.Export*:SetSceneTest.Import*:SetSceneTest.EveryBadFile*'
# The whole program against the simulator, in network namespaces of its own:
# on loopback, and as the run script starts both.
echo "tsan: test_e2e_SELVAN20E, test_run_path"
SDL_VIDEODRIVER=dummy "$root/scripts/netns.sh" "$dir/tests/e2e/test_e2e_SELVAN20E" --gtest_brief=1 ||
  failed+=(test_e2e_SELVAN20E)
SDL_VIDEODRIVER=dummy "$root/scripts/netns.sh" -s "$dir/tests/support/console-sim" \
  "$dir/tests/e2e/test_run_path" --gtest_brief=1 || failed+=(test_run_path)
if ((${#failed[@]})); then
  echo "tsan: failures or races in ${failed[*]}"
  exit 1
fi
