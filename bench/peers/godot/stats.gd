# Timing helpers shared by the workloads: the monotonic clock in ms, mean,
# nearest-rank p95, the main thread's CPU time and the JSON line.
extends Reference


static func now_ms():
	return OS.get_ticks_usec() / 1000.0


# CPU time of the main thread in nanoseconds: /proc/self/schedstat names the
# process's first thread, where Godot runs scripts, physics and rendering.
static func main_thread_cpu_ns():
	var f = File.new()
	if f.open("/proc/self/schedstat", File.READ) != OK:
		return -1.0
	var line = f.get_line()
	f.close()
	return float(line.split(" ")[0])


static func mean(v):
	if v.empty():
		return 0.0
	var s = 0.0
	for x in v:
		s += x
	return s / v.size()


# Nearest-rank p95: of 600 sorted samples, the 570th.
static func p95(v):
	if v.empty():
		return 0.0
	var s = v.duplicate()
	s.sort()
	return s[int(ceil(s.size() * 95 / 100.0)) - 1]


static func frames_of(stamps):
	var frames = []
	for i in range(stamps.size() - 1):
		frames.append(stamps[i + 1] - stamps[i])
	return frames


# One JSON line from a list of [name, value] pairs, in order.
static func print_json(fields):
	var parts = []
	for f in fields:
		var value = f[1]
		if typeof(value) == TYPE_STRING:
			parts.append("\"%s\":\"%s\"" % [f[0], value.replace("\\", "\\\\").replace("\"", "\\\"")])
		elif typeof(value) == TYPE_INT:
			parts.append("\"%s\":%d" % [f[0], value])
		else:
			parts.append("\"%s\":%.4f" % [f[0], value])
	print("{" + PoolStringArray(parts).join(",") + "}")


static func version():
	var v = Engine.get_version_info()
	return "Godot %d.%d.%d" % [v.major, v.minor, v.patch]
