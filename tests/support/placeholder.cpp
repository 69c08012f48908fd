// placeholder until the simulator helper lands
