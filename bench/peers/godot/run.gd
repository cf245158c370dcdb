# Entry point: builds the workload named on the command line under the root
# and lets Godot's own main loop run it; the workload quits the tree and
# prints its one JSON line.
extends SceneTree

const WORKLOADS = {
	"update": "res://update.gd",
	"sprites": "res://sprites.gd",
	"physics": "res://physics.gd",
}


func _initialize():
	var name = ""
	for a in OS.get_cmdline_args():
		if WORKLOADS.has(a):
			name = a
	if name == "":
		printerr("usage: godot3 --path bench/peers/godot -s res://run.gd update|sprites|physics")
		quit(2)
		return
	var workload = load(WORKLOADS[name]).new()
	workload.name = name
	root.add_child(workload)
