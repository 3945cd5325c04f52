#!/usr/bin/env bash
# Pictures of the main window under a virtual X server at 1366x768 and
# 1920x1080: <out>/main-<size>-screen.png (the whole screen, the monitor tab
# at its right edge), <out>/main-<size>-main.png (the main window alone) and
# <out>/main-<size>-expanded.png (the screen with the monitor tab expanded,
# -expanded-register.png over the corrective actions' grid),
# <out>/main-<size>-config-lists.png and -config-user-access.png (the settings
# dialog), -config-lists-refused.png and -config-lists-after-refusal.png (a
# list save another user's change refused), -setting-refused.png, -mail-settings.png (the user's mail settings),
# -mail-over-dialog.png (a mail window opened from a modal dialog),
# -mail-meeting.png (a meeting request in the mail window),
# and the corrective actions: <out>/actions-<size>-panel.png, -details.png,
# -new.png, -filter.png and -config.png (the action types); the incident configuration dialog:
# <out>/incidents-<size>-types.png, -severities.png and -classifications.png,
# its details dialog: <out>/incidents-<size>-details-<page>.png, its filter
# dialog: <out>/incidents-<size>-filter-<tab>.png and panel 6:
# <out>/incidents-<size>-panel.png;
# the improvement-request details dialog:
# <out>/improvements-<size>-details-<page>.png, its filter
# -filter-<tab>-screen.png and the panel with a filter run -panel-filtered.png; the risk model's dialogs:
# <out>/risk-<size>-config-criteria.png, -config-matrix.png, -impact.png and
# -impact-mitigation.png, the item details -details-<page>.png and
# -details-new.png, the filter -filter-<page>.png and the dashboard's risk
# panel -panel.png, sorted by its Identifier heading -panel-sorted.png and
# -panel-sorted-back.png; the surveillance windows:
# <out>/surveillance-<size>-panel.png, -finding.png, -config.png,
# -activity-<page>.png, -activity-new.png, -plan-filter.png and
# -findings-filter.png; the leadership panel and review dialogs:
# <out>/review-<size>-panel.png, -objective.png, -meeting-<page>.png,
# -config.png, -config-action-types.png and -config-every-refused.png; the documents dialogs:
# <out>/documents-<size>-details-new.png, -details-new-options.png,
# -details-profile.png, -config-types.png, -config-types-new.png and
# -config-themes.png; the ISO compliance panel and its link dialog:
# <out>/compliance-<size>-panel.png, -config.png and -config-all.png; the
# documents panel and its filter: <out>/docpanel-<size>-panel.png and
# -filter-<page>.png; the equipment windows:
# <out>/equipment-<size>-details-<page>.png, -panel.png, -popup.png, -config-<tab>.png and
# -filter-<tab>.png; the set-up wizard's records step:
# <out>/setup-<size>-records.png and -records-question.png.
# <out> is the first argument, build/screenshots by default. Each run uses a
# throwaway home with a database of its own.
# Options, before <out>: --font-scale PERCENT draws with the desktop's font
# at that scale (as a desktop's text scaling sets the font resolution), the
# pictures then named <tool>-<size>-font<PERCENT>-...; --only NAME (again for
# more) takes the pictures of those tools alone (main, actions, incidents,
# improvements, risk, surveillance, documents, compliance, review, docpanel,
# equipment, setup).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZAV_BUILD_DIR:-$top/build}
font_scale=100
only=()
while [ $# -gt 0 ]; do
  case $1 in
    --font-scale) font_scale=$2; shift 2 ;;
    --only) only+=("$2"); shift 2 ;;
    *) break ;;
  esac
done
case $font_scale in
  ''|*[!0-9]*) echo "--font-scale takes a whole percentage" >&2; exit 1 ;;
esac
out=${1:-$build/screenshots}
shot="$build/tests/shell/shell_screenshot"
actions="$build/tests/actions/actions_screenshot"
incidents="$build/tests/incidents/incidents_screenshot"
improvements="$build/tests/improvements/improvements_screenshot"
risk="$build/tests/risk/risk_screenshot"
surveillance="$build/tests/surveillance/surveillance_screenshot"
review="$build/tests/review/review_screenshot"
documents="$build/tests/documents/documents_screenshot"
compliance="$build/tests/compliance/compliance_screenshot"
docpanel="$build/tests/documents/documents_panel_screenshot"
equipment="$build/tests/equipment/equipment_screenshot"
setup="$build/tests/setup/setup_screenshot"
mkdir -p "$out"
# Runs a picture tool under a virtual X server of the size, in a throwaway
# home of its own.
picture() {
  local size=$1 tool=$2 prefix=$3 home name
  name=$(basename "$prefix")
  name=${name%%-*}
  if [ ${#only[@]} -gt 0 ] && [[ ! " ${only[*]} " == *" $name "* ]]; then
    return 0
  fi
  [ -x "$tool" ] || { echo "build first: $tool is missing" >&2; exit 1; }
  if [ "$font_scale" != 100 ]; then
    prefix="$prefix-font$font_scale"
  fi
  home=$(mktemp -d /tmp/zavora-shot.XXXXXX)
  mkdir -p "$home/share" "$home/runtime"
  chmod 700 "$home/runtime"
  env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_DATA_DIRS="$home/share" XDG_RUNTIME_DIR="$home/runtime" \
    QT_QPA_PLATFORM=xcb QT_FONT_DPI=$((96 * font_scale / 100)) QT_ENABLE_HIGHDPI_SCALING=0 \
    xvfb-run -a -s "-screen 0 ${size}x24" "$tool" "$prefix"
  rm -rf "$home"
}
for size in 1366x768 1920x1080; do
  picture "$size" "$shot" "$out/main-$size"
  picture "$size" "$actions" "$out/actions-$size"
  picture "$size" "$incidents" "$out/incidents-$size"
  picture "$size" "$improvements" "$out/improvements-$size"
  picture "$size" "$risk" "$out/risk-$size"
  picture "$size" "$surveillance" "$out/surveillance-$size"
  picture "$size" "$documents" "$out/documents-$size"
  picture "$size" "$compliance" "$out/compliance-$size"
  picture "$size" "$review" "$out/review-$size"
  picture "$size" "$docpanel" "$out/docpanel-$size"
  picture "$size" "$equipment" "$out/equipment-$size"
  picture "$size" "$setup" "$out/setup-$size"
done
ls -l "$out"
