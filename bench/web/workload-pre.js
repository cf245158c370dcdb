// Before a workload page's program: every printed line is kept in
// window.benchLines for the runner (bench/web/workloads.py) to read over the
// DevTools protocol, and window.benchDone is set when main has returned.
window.benchLines = [];
window.benchDone = false;
Module["print"] = (text) => { window.benchLines.push(text); console.log(text); };
Module["printErr"] = (text) => { window.benchLines.push("stderr: " + text); console.warn(text); };
Module["onExit"] = () => { window.benchDone = true; };
Module["postRun"] = [() => { window.benchDone = true; }];
