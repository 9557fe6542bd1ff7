// The page's long tasks, read from a DevTools trace of one visit: every main-thread task of the
// page's renderer over 50 ms, with where its time went (the trace events inside it by self time).
const CATEGORIES = [
  "toplevel", "devtools.timeline", "disabled-by-default-devtools.timeline", "v8", "v8.wasm",
  "blink.user_timing", "loading", "disabled-by-default-v8.compile", "blink",
];
export const LONG_TASK_MS = 50;

/** Starts tracing on a CDP session; stop() resolves to the trace's events. */
export async function startTrace(cdp) {
  const events = [];
  cdp.on("Tracing.dataCollected", (message) => events.push(...message.value));
  await cdp.send("Tracing.start", { traceConfig: { includedCategories: CATEGORIES }, transferMode: "ReportEvents" });
  return {
    async stop() {
      const complete = new Promise((done) => cdp.once("Tracing.tracingComplete", done));
      await cdp.send("Tracing.end");
      await complete;
      return events;
    },
  };
}

function label(event) {
  const data = event.args?.data;
  if (event.name === "FunctionCall" && data) return `FunctionCall ${data.functionName || "(anonymous)"} ${String(data.url || "").split("/").pop()}`;
  if (event.name === "EvaluateScript" && data) return `EvaluateScript ${String(data.url || "").split("/").pop()}`;
  if (event.name === "TimerFire" || event.name === "FireAnimationFrame" || event.name === "EventDispatch") return `${event.name} ${data?.type || ""}`.trim();
  return event.name;
}

/**
 * The long tasks of the page's main thread: [{ atMs, ms, top: [[what, ms], ...] }], times from
 * the navigation's start, plus the blocking time (each task's part over 50 ms) between
 * `fromMs` and `untilMs`.
 */
export function longTasks(events, { fromMs = 0, untilMs = Infinity, top = 6 } = {}) {
  const mains = new Map();
  for (const e of events) if (e.ph === "M" && e.name === "thread_name" && e.args?.name === "CrRendererMain") mains.set(`${e.pid}:${e.tid}`, 0);
  const tasks = (key) => events.filter((e) => e.ph === "X" && e.name === "RunTask" && `${e.pid}:${e.tid}` === key);
  for (const key of mains.keys()) mains.set(key, tasks(key).reduce((sum, e) => sum + (e.dur || 0), 0));
  const key = [...mains.entries()].sort((a, b) => b[1] - a[1])[0]?.[0];
  if (!key) return { tasks: [], blockingMs: 0 };
  const navigation = events.find((e) => e.name === "navigationStart" && `${e.pid}:${e.tid}` === key) ||
    events.find((e) => e.name === "navigationStart");
  const zero = navigation ? navigation.ts : 0;
  const thread = events.filter((e) => e.ph === "X" && `${e.pid}:${e.tid}` === key && e.dur !== undefined).sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const out = [];
  let blockingMs = 0;
  for (const task of thread.filter((e) => e.name === "RunTask" && e.dur >= LONG_TASK_MS * 1000)) {
    const atMs = (task.ts - zero) / 1000;
    const ms = task.dur / 1000;
    if (atMs >= fromMs && atMs <= untilMs) blockingMs += ms - LONG_TASK_MS;
    // Self time of each event inside the task.
    const inside = thread.filter((e) => e !== task && e.ts >= task.ts && e.ts + e.dur <= task.ts + task.dur);
    const settled = new Map();
    const open = [];
    let covered = 0;
    for (const e of inside) {
      while (open.length && open[open.length - 1].end <= e.ts) {
        const done = open.pop();
        settled.set(done.name, (settled.get(done.name) || 0) + done.self);
      }
      if (open.length) open[open.length - 1].self -= e.dur;
      else covered += e.dur;
      open.push({ name: label(e), self: e.dur, end: e.ts + e.dur });
    }
    while (open.length) {
      const done = open.pop();
      settled.set(done.name, (settled.get(done.name) || 0) + done.self);
    }
    settled.set("(task itself)", task.dur - covered);
    out.push({
      atMs: Math.round(atMs), ms: Math.round(ms),
      top: [...settled.entries()].sort((a, b) => b[1] - a[1]).slice(0, top).filter(([, us]) => us >= 1000).map(([n, us]) => [n, Math.round(us / 1000)]),
    });
  }
  return { tasks: out, blockingMs: Math.round(blockingMs) };
}
